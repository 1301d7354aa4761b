// petal/host_bridge.h - calls from the game out to its host application's static methods.
//
// Shaped like JNI, so that a Java host can back it directly: a method is found by its class path
// ("org/example/App"), its name and its JNI signature ("(Ljava/lang/String;)V"), then called
// with string arguments. A host that lacks the method makes `findStaticMethod` return nothing,
// and the caller skips the call. Also gives the device's language code.
//
// Supported signatures take only java.lang.String parameters (any number) and return void ("V")
// or an object ("L...;"). The bridge checks every request before the implementation sees it:
// bad class paths, method names or signatures, a call whose argument count or return kind does
// not match the signature, and arguments that are not valid UTF-8 are refused with a Warning
// under "petal.host" (no call is made). Object results are released at once; the game uses none.
//
// Implementations: SimulatedHost (petal/doubles/simulated_host.h) for tests and the runners; a JNI
// one on a device. The shared bridge is a built-in one with no methods until a runner sets another.
// Not thread-safe: call from the director's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace petal {

/// A found static method. Only the bridge that found it may call it.
struct HostMethod {
    std::string className;
    std::string methodName;
    std::string signature;
    /// Number of String parameters in the signature.
    int parameterCount = 0;
    /// True for an "L...;" return type, false for "V".
    bool returnsObject = false;
    /// The implementation's handle; nonzero.
    uint64_t token = 0;
};

class HostBridge {
  public:
    virtual ~HostBridge() = default;

    /// The bridge the game uses; never null.
    static HostBridge& shared();
    /// Makes `bridge` the shared one (not owned; it must outlive its use, or be replaced first).
    /// Null restores the built-in bridge without methods. Returns the previous one.
    static HostBridge* setShared(HostBridge* bridge);

    /// Finds static method `methodName` of class `classPath` with JNI `signature`. Nothing when
    /// the host lacks it or the request is refused (refusals are logged; a missing method is not).
    std::optional<HostMethod> findStaticMethod(std::string_view classPath,
                                               std::string_view methodName,
                                               std::string_view signature);
    /// Calls a found method returning void with `args` (one per String parameter). True when the
    /// call was made.
    bool callStaticVoidMethod(const HostMethod& method, const std::vector<std::string>& args);
    /// Calls a found method returning an object. True when the call was made and returned a
    /// non-null object.
    bool callStaticObjectMethod(const HostMethod& method, const std::vector<std::string>& args);
    /// The device's language code, lower case ("en", "zh"; region dropped); empty when unknown.
    std::string languageCode();

  protected:
    /// Looks `method` up; returns its handle (nonzero), or 0 when the host lacks it.
    virtual uint64_t lookUpStaticMethod(const HostMethod& method) = 0;
    /// Makes a checked call. Void methods: true when made. Object methods: true when an object
    /// came back.
    virtual bool invokeStaticMethod(const HostMethod& method,
                                    const std::vector<std::string>& args) = 0;
    /// The platform's language code in any common form ("en", "en_US", "zh-Hans").
    virtual std::string deviceLanguageCode() = 0;

  private:
    bool checkCall(const HostMethod& method, const std::vector<std::string>& args,
                   bool wantsObject) const;
};

}  // namespace petal
