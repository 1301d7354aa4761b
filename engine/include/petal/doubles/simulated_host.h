// petal/doubles/simulated_host.h - a host bridge that records calls instead of reaching a real
// host.
//
// Every method exists unless told otherwise (setMethodMissing by method name, any class). Each
// call that passes the bridge's checks is recorded {class, method, signature, args} in order and
// shown to the call observer, then handed to the method's handler if one is set. Object methods
// return an object unless their handler says no.
//
// The host's callbacks into the game can be played too: the runner registers each callback by
// name (setCallback) and a test or script plays it (playCallback), as the real host would call
// the game's native methods.
//
// Used by tests and the runners. Not thread-safe.
#pragma once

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

    /// Every recorded call, oldest first.
    const std::vector<HostCall>& calls() const { return calls_; }
    /// Forgets the recorded calls.
    void clearCalls() { calls_.clear(); }
    /// Number of recorded calls of `methodName`.
    size_t countCalls(std::string_view methodName) const;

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
    CallObserver observer_;
    std::string languageCode_ = "en";
};

}  // namespace petal
