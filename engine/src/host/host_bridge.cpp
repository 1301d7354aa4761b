/*
 * Lets the engine call static Java methods on whichever host is installed, and screens each
 * request before that host sees it. A caller first resolves a method with findStaticMethod, which
 * validates the three strings, and keeps the resulting HostMethod with its nonzero token. The two
 * call functions then compare the arguments with that record in checkCall before
 * invokeStaticMethod runs. Concrete bridges supply the lookup, the invocation and the device
 * language. One process-wide pointer selects the bridge; it is never null, because a built-in
 * bridge takes the place of an absent one.
 */
#include "petal/host_bridge.h"

#include "host/jni_signature.h"
#include "io/utf8.h"
#include "petal/log.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.host";

// The bridge in use until a runner installs one: the host has no methods.
class EmptyHost : public HostBridge {
  protected:
    // Zero is the token for "not found", so findStaticMethod returns nullopt while this bridge is
    // in use.
    uint64_t lookUpStaticMethod(const HostMethod&) override { return 0; }
    // Reached when a method found by an earlier bridge is called after this one took over; the
    // call then reports failure.
    bool invokeStaticMethod(const HostMethod&, const std::vector<std::string>&) override {
        return false;
    }
    std::string deviceLanguageCode() override { return "en"; }
};

// Built on first use, so static initializers elsewhere can reach the shared bridge in any order.
EmptyHost& builtIn() {
    static EmptyHost host;
    return host;
}

HostBridge*& current() {
    static HostBridge* bridge = &builtIn();
    return bridge;
}

// Makes a terminated copy for %s, since a string_view need not end in a zero byte.
std::string shown(std::string_view text) {
    return std::string(text);
}

}  // namespace

HostBridge& HostBridge::shared() {
    return *current();
}

// Takes no ownership: `bridge` must stay alive while installed. Null brings back the built-in
// bridge. The former bridge is returned so that a caller can restore it by passing it back.
HostBridge* HostBridge::setShared(HostBridge* bridge) {
    HostBridge* old = current();
    current() = bridge != nullptr ? bridge : &builtIn();
    return old;
}

std::optional<HostMethod> HostBridge::findStaticMethod(std::string_view classPath,
                                                       std::string_view methodName,
                                                       std::string_view signature) {
    if (!detail::isJavaClassPath(classPath)) {
        logWarning(kTag, "refusing class path '%s': expected a form like org/example/App",
                   shown(classPath).c_str());
        return std::nullopt;
    }
    if (!detail::isJavaIdentifier(methodName)) {
        logWarning(kTag, "refusing method name '%s' of %s", shown(methodName).c_str(),
                   shown(classPath).c_str());
        return std::nullopt;
    }
    detail::SignatureShape shape;
    if (!detail::readSignature(signature, shape)) {
        logWarning(kTag,
                   "refusing signature '%s' of %s.%s: only String parameters and a void or "
                   "object result are supported",
                   shown(signature).c_str(), shown(classPath).c_str(), shown(methodName).c_str());
        return std::nullopt;
    }
    // The record is filled in before the lookup because the bridge identifies the method by these
    // fields. "(Ljava/lang/String;)V" gives one parameter and no object result.
    HostMethod method;
    method.className = std::string(classPath);
    method.methodName = std::string(methodName);
    method.signature = std::string(signature);
    method.parameterCount = shape.parameterCount;
    method.returnsObject = shape.returnsObject;
    method.token = lookUpStaticMethod(method);
    // An unknown method is not logged here, unlike the malformed input above.
    if (method.token == 0) {
        return std::nullopt;
    }
    return method;
}

bool HostBridge::checkCall(const HostMethod& method, const std::vector<std::string>& args,
                           bool wantsObject) const {
    const char* call = wantsObject ? "callStaticObjectMethod" : "callStaticVoidMethod";
    if (method.token == 0) {
        logWarning(kTag, "%s: %s.%s was not found by a bridge", call, method.className.c_str(),
                   method.methodName.c_str());
        return false;
    }
    if (method.returnsObject != wantsObject) {
        logWarning(kTag, "%s: %s.%s%s returns %s", call, method.className.c_str(),
                   method.methodName.c_str(), method.signature.c_str(),
                   method.returnsObject ? "an object" : "void");
        return false;
    }
    // The count comes from the signature, so two String parameters demand exactly two arguments.
    if (static_cast<int>(args.size()) != method.parameterCount) {
        logWarning(kTag, "%s: %s.%s%s takes %d argument(s), given %zu", call,
                   method.className.c_str(), method.methodName.c_str(), method.signature.c_str(),
                   method.parameterCount, args.size());
        return false;
    }
    for (const std::string& arg : args) {
        // A zero byte is valid UTF-8 but is refused too, because text passed on as a C string
        // would end there.
        if (!detail::isValidUtf8(arg) || arg.find('\0') != std::string::npos) {
            logWarning(kTag, "%s: %s.%s: an argument is not valid UTF-8 text", call,
                       method.className.c_str(), method.methodName.c_str());
            return false;
        }
    }
    return true;
}

bool HostBridge::callStaticVoidMethod(const HostMethod& method,
                                      const std::vector<std::string>& args) {
    return checkCall(method, args, false) && invokeStaticMethod(method, args);
}

bool HostBridge::callStaticObjectMethod(const HostMethod& method,
                                        const std::vector<std::string>& args) {
    return checkCall(method, args, true) && invokeStaticMethod(method, args);
}

// Reduces a device locale to its lowercase language part: "pt-BR" and "pt_BR" both give "pt".
std::string HostBridge::languageCode() {
    std::string code;
    for (const char c : deviceLanguageCode()) {
        if (c == '-' || c == '_') {
            break;
        }
        if (c >= 'A' && c <= 'Z') {
            code += static_cast<char>(c + 32);
        } else if (c >= 'a' && c <= 'z') {
            code += c;
        } else {
            // Any other character voids the whole code instead of cutting it short: "en1" gives an
            // empty string, not "en".
            code.clear();
            break;
        }
    }
    // Callers must expect an empty result: "c" and "english" are both refused by length.
    if (code.size() < 2 || code.size() > 3) {
        return {};
    }
    return code;
}

}  // namespace petal
