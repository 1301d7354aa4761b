// petal/doubles/simulated_host.h - a host bridge that records calls instead of reaching a real
// host.
//
// Every method exists unless told otherwise (setMethodMissing by method name, any class). Each
// call that passes the bridge's checks is recorded {class, method, signature, args} in order and
// shown to the call observer, then handed to the method's handler if one is set. Object methods
// return an object unless their handler says no. The calls kept are bounded, so that a long
// session does not grow: past twice the call limit the older half goes (the observer, such as the
// runner's trace, sees every call as it is made), while countCalls counts them all.
//
// The host's callbacks into the game can be played too: the runner registers each callback by
// name (setCallback) and a test or script plays it (playCallback), as the real host would call
// the game's native methods.
//
// Used by tests and the runners. Not thread-safe.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "petal/host_bridge.h"

namespace petal {

/// One recorded host call.
struct HostCall {
    std::string className;
    std::string methodName;
    std::string signature;
    std::vector<std::string> args;

    bool operator==(const HostCall&) const = default;
};

class SimulatedHost : public HostBridge {
  public:
    /// Reacts to a call. For object methods the result says whether an object comes back;
    /// for void methods it is ignored.
    using MethodHandler = std::function<bool(const HostCall& call)>;
    /// Sees every recorded call.
    using CallObserver = std::function<void(const HostCall& call)>;
    /// A host callback into the game with its string arguments.
    using Callback = std::function<void(const std::vector<std::string>& args)>;

    /// A host with every method, language "en", no handlers.
    SimulatedHost() = default;

    /// Makes the host lack (or have again) every method named `methodName`.
    void setMethodMissing(std::string_view methodName, bool missing = true);
    /// Sets the handler for calls of `methodName` (empty: none).
    void setHandler(std::string_view methodName, MethodHandler handler);
    /// Sets what deviceLanguageCode reports ("fr", "pt_BR", ...).
    void setLanguageCode(std::string code) { languageCode_ = std::move(code); }
    /// Installs `observer` (empty: none). Returns the previous one.
    CallObserver setCallObserver(CallObserver observer);

    /// Calls kept by default: the newest this many at least.
    static constexpr size_t kDefaultCallLimit = 4096;

    /// The newest recorded calls, oldest first: every one while there have been at most twice
    /// the call limit, then at least the newest `callLimit()` and never more than twice that.
    const std::vector<HostCall>& calls() const { return calls_; }
    /// Forgets the recorded calls and their counts.
    void clearCalls();
    /// Number of calls of `methodName` recorded since construction or clearCalls, those no
    /// longer kept included.
    size_t countCalls(std::string_view methodName) const;
    /// Sets how many calls are kept at least (at least 1; see calls()).
    void setCallLimit(size_t limit);
    size_t callLimit() const { return callLimit_; }

    /// Registers the game's callback `name` (empty function: removes it).
    void setCallback(std::string_view name, Callback callback);
    /// Plays callback `name` with `args`. False, with a log line, when none is registered.
    bool playCallback(std::string_view name, const std::vector<std::string>& args = {});

  protected:
    uint64_t lookUpStaticMethod(const HostMethod& method) override;
    bool invokeStaticMethod(const HostMethod& method,
                            const std::vector<std::string>& args) override;
    std::string deviceLanguageCode() override { return languageCode_; }

  private:
    std::set<std::string, std::less<>> missing_;
    std::map<std::string, MethodHandler, std::less<>> handlers_;
    std::map<std::string, Callback, std::less<>> callbacks_;
    std::vector<HostMethod> found_;  // token - 1 indexes this
    std::vector<HostCall> calls_;
    std::map<std::string, size_t, std::less<>> callCounts_;  // by method name
    size_t callLimit_ = kDefaultCallLimit;
    CallObserver observer_;
    std::string languageCode_ = "en";
};

}  // namespace petal
