/*
 * Plays the host's side of the bridge in memory. A lookup succeeds unless the method name was
 * marked missing, and its token is the position in found_ plus one, so an invocation can be
 * matched against that list. An accepted call is recorded, counted, shown to the observer and then
 * passed to the handler. Handlers, counts and missing marks go by method name alone, whatever the
 * class. Callbacks run the other way, from the simulated host into registered functions.
 */
#include "petal/doubles/simulated_host.h"

#include "petal/log.h"

namespace petal {

// Affects later lookups; a HostMethod found earlier can still be called.
void SimulatedHost::setMethodMissing(std::string_view methodName, bool missing) {
    if (missing) {
        missing_.insert(std::string(methodName));
    } else if (const auto found = missing_.find(methodName); found != missing_.end()) {
        missing_.erase(found);
    }
}

void SimulatedHost::setHandler(std::string_view methodName, MethodHandler handler) {
    if (handler) {
        handlers_[std::string(methodName)] = std::move(handler);
    } else if (const auto found = handlers_.find(methodName); found != handlers_.end()) {
        handlers_.erase(found);
    }
}

SimulatedHost::CallObserver SimulatedHost::setCallObserver(CallObserver observer) {
    CallObserver old = std::move(observer_);
    observer_ = std::move(observer);
    return old;
}

// Trimming calls_ leaves the counts alone, so this can exceed the number of recorded calls.
size_t SimulatedHost::countCalls(std::string_view methodName) const {
    const auto found = callCounts_.find(methodName);
    return found != callCounts_.end() ? found->second : 0;
}

void SimulatedHost::clearCalls() {
    calls_.clear();
    callCounts_.clear();
}

// The record may grow to twice the limit before it is cut, which keeps erasing from the front
// rare. A limit of 0 becomes 1.
void SimulatedHost::setCallLimit(size_t limit) {
    callLimit_ = limit > 0 ? limit : 1;
    if (calls_.size() > 2 * callLimit_) {
        calls_.erase(calls_.begin(), calls_.end() - static_cast<ptrdiff_t>(callLimit_));
    }
}

uint64_t SimulatedHost::lookUpStaticMethod(const HostMethod& method) {
    if (missing_.contains(method.methodName)) {
        return 0;
    }
    // Repeated lookups share a token: the first method gets 1, the second 2, and the first again
    // 1.
    for (size_t i = 0; i < found_.size(); ++i) {
        const HostMethod& known = found_[i];
        if (known.className == method.className && known.methodName == method.methodName &&
            known.signature == method.signature) {
            return i + 1;
        }
    }
    found_.push_back(method);
    return found_.size();
}

bool SimulatedHost::invokeStaticMethod(const HostMethod& method,
                                       const std::vector<std::string>& args) {
    // The range check must come first, as token - 1 indexes found_. The names are compared too,
    // because a token from another bridge could fall in the same range.
    const bool ours = method.token != 0 && method.token <= found_.size() &&
                      found_[method.token - 1].className == method.className &&
                      found_[method.token - 1].methodName == method.methodName &&
                      found_[method.token - 1].signature == method.signature;
    if (!ours) {
        logWarning("petal.host", "refusing %s.%s: it was not found by this host",
                   method.className.c_str(), method.methodName.c_str());
        return false;
    }
    const HostCall call{method.className, method.methodName, method.signature, args};
    if (calls_.size() >= 2 * callLimit_) {
        // Leaves room for the call pushed next: with a limit of 3, six entries shrink to two and
        // then become three.
        calls_.erase(calls_.begin(), calls_.end() - static_cast<ptrdiff_t>(callLimit_ - 1));
    }
    calls_.push_back(call);
    ++callCounts_[method.methodName];
    if (observer_) {
        // Copied so that the observer can replace itself while it runs.
        const CallObserver observer = observer_;
        observer(call);
    }
    // Looked up after the observer ran, so a handler that it sets already serves this call.
    const auto handler = handlers_.find(method.methodName);
    if (handler == handlers_.end()) {
        return true;
    }
    // A copy: the handler may replace itself.
    const MethodHandler handle = handler->second;
    const bool result = handle(call);
    // A void method has no result to report, so its handler's answer is ignored.
    return method.returnsObject ? result : true;
}

void SimulatedHost::setCallback(std::string_view name, Callback callback) {
    if (callback) {
        callbacks_[std::string(name)] = std::move(callback);
    } else if (const auto found = callbacks_.find(name); found != callbacks_.end()) {
        callbacks_.erase(found);
    }
}

bool SimulatedHost::playCallback(std::string_view name, const std::vector<std::string>& args) {
    const auto found = callbacks_.find(name);
    if (found == callbacks_.end()) {
        logWarning("petal.host", "no host callback named '%s' is registered",
                   std::string(name).c_str());
        return false;
    }
    // Copied so that the callback can unregister or replace itself while it runs.
    const Callback callback = found->second;
    callback(args);
    return true;
}

}  // namespace petal
