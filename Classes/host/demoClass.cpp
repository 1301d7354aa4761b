/*
 * Passes each operation to the host as one static method call, through callHost and, for the
 * activity's methods without arguments, callActivity. No state is kept, and nothing comes back to
 * the caller.
 */
#include "host/demoClass.h"

#include <string>

#include "host/HostCall.h"
#include "host/HostClasses.h"
#include "petal/file_utils.h"
#include "petal/log.h"

namespace {

void callHost(const char* classPath, const char* methodName, const char* signature,
              const std::vector<std::string>& args = {}) {
    // Only a missing method is logged here; a refused or failed call is already logged by the
    // bridge.
    if (callHostMethod(classPath, methodName, signature, args) == HostCallResult::Missing) {
        petal::logDebug("demoClass", "host has no static method %s.%s%s", classPath, methodName,
                        signature);
    }
}

// The activity's methods called this way share one signature, and the lookup needs it to match.
void callActivity(const char* methodName) {
    callHost(HostClass::kActivity, methodName, HostClass::kActivityReturnSignature);
}

}  // namespace

void demoClass::My_LanguageCodeIs(int n) {
    callHost(HostClass::kActivity, "call_multilang", HostClass::kStringToVoid, {std::to_string(n)});
}

void demoClass::ZukPromotion_ShowMoreButton() {
    callActivity("showMore");
}

void demoClass::ZukPromotion_HideMoreButton() {
    callActivity("hideMore");
}

void demoClass::ZukPromotion_ShowHomeScreenPopup(bool b) {
    // The choice travels in the method name, as these methods take no argument.
    callActivity(b ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() {
    callHost(HostClass::kEngineActivity, "showInterstitialAd", HostClass::kNothingToVoid);
}

void demoClass::Open_Share_Sheet() {
    // The host reads the file on its own: a write of it still in the background ends first.
    petal::FileUtils::shared().finishWrites();
    callHost(HostClass::kBridge, "SaveImageAndroidJNI", HostClass::kStringToVoid,
             {kSharedPictureName});
}

void demoClass::getInstance() {
    callActivity("getInstance");
}
