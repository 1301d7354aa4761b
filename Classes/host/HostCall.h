// HostCall.h - one static host method call through the shared petal::HostBridge.
//
// Finds the method by class path, name and JNI signature and calls it with string arguments,
// whether it returns nothing or an object (an object result is dropped). Used by demoClass and
// GoogleAnalytics, the game's only ways out to the host.
#pragma once

#include <string>
#include <vector>

/// What became of a host call.
enum class HostCallResult {
    Called,   ///< the method was found and called
    Missing,  ///< the host lacks the method: nothing was called
    Refused,  ///< found, but the bridge refused or the call failed (logged by the bridge)
};

/// Calls static method `methodName` of `classPath` with JNI `signature` and `args`.
HostCallResult callHostMethod(const char* classPath, const char* methodName, const char* signature,
                              const std::vector<std::string>& args);
