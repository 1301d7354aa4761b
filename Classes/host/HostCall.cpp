/*
 * Looks a static host method up, then calls it by the kind of result it was found to have.
 */
#include "host/HostCall.h"

#include "petal/host_bridge.h"

HostCallResult callHostMethod(const char* classPath, const char* methodName, const char* signature,
                              const std::vector<std::string>& args) {
    petal::HostBridge& bridge = petal::HostBridge::shared();
    const std::optional<petal::HostMethod> method =
        bridge.findStaticMethod(classPath, methodName, signature);
    if (!method) {
        return HostCallResult::Missing;
    }
    // The found method, not the caller, decides between the object and the void call; only success
    // or failure is kept.
    const bool called = method->returnsObject ? bridge.callStaticObjectMethod(*method, args)
                                              : bridge.callStaticVoidMethod(*method, args);
    return called ? HostCallResult::Called : HostCallResult::Refused;
}
