// The test library's own native method: HostCallDriver.play(operation) makes the game perform
// one host operation by name, so the Java test can check every call on a real VM.
#include <jni.h>

#include <functional>
#include <map>
#include <string>

#include "host/GoogleAnalytics.h"
#include "host/HostCall.h"
#include "host/HostClasses.h"
#include "host/demoClass.h"
#include "jni_guard.h"
#include "petal/runner/jni_host_bridge.h"

namespace {

const char* resultName(HostCallResult result) {
    switch (result) {
        case HostCallResult::Called:
            return "Called";
        case HostCallResult::Missing:
            return "Missing";
        case HostCallResult::Refused:
            return "Refused";
    }
    return "Unknown";
}

// Game operations return nothing; a call recorded by the Java host is the proof.
HostCallResult performed(const std::function<void()>& operation) {
    operation();
    return HostCallResult::Called;
}

const char* play(const std::string& operation) {
    using Operation = std::function<HostCallResult()>;
    static const std::map<std::string, Operation> operations = {
        {"My_LanguageCodeIs 3", [] { return performed([] { demoClass::My_LanguageCodeIs(3); }); }},
        {"My_LanguageCodeIs 10",
         [] { return performed([] { demoClass::My_LanguageCodeIs(10); }); }},
        {"ZukPromotion_ShowMoreButton",
         [] { return performed(demoClass::ZukPromotion_ShowMoreButton); }},
        {"ZukPromotion_HideMoreButton",
         [] { return performed(demoClass::ZukPromotion_HideMoreButton); }},
        {"ZukPromotion_ShowHomeScreenPopup true",
         [] { return performed([] { demoClass::ZukPromotion_ShowHomeScreenPopup(true); }); }},
        {"ZukPromotion_ShowHomeScreenPopup false",
         [] { return performed([] { demoClass::ZukPromotion_ShowHomeScreenPopup(false); }); }},
        {"ShowFullScreenAd", [] { return performed(demoClass::ShowFullScreenAd); }},
        {"Open_Share_Sheet", [] { return performed(demoClass::Open_Share_Sheet); }},
        {"getInstance", [] { return performed(demoClass::getInstance); }},
        {"setTrackerWithTrackingId",
         [] {
             return performed([] {
                 GoogleAnalytics::setTrackerWithTrackingId(GoogleAnalytics::buildTrackingId());
             });
         }},
        {"sendScreen HomeScreen",
         [] { return performed([] { GoogleAnalytics::sendScreen("Tessaloo_HomeScreen"); }); }},
        {"sendScreen Phase1",
         [] { return performed([] { GoogleAnalytics::sendScreen("Tessaloo_MiniGame_Phase1"); }); }},
        {"sendScreen unicode",
         [] { return performed([] { GoogleAnalytics::sendScreen("Tessaloo_ü€💅"); }); }},
        {"missing class",
         [] { return callHostMethod("org/nailstudio/none/Nothing", "showMore", "()V", {}); }},
        {"missing method",
         [] {
             return callHostMethod(HostClass::kActivity, "noSuchMethod", HostClass::kNothingToVoid,
                                   {});
         }},
        {"wrong signature",
         [] {
             return callHostMethod(HostClass::kActivity, "showMore", HostClass::kNothingToVoid, {});
         }},
        {"throwing method",
         [] {
             return callHostMethod(HostClass::kActivity, "mainScreenFalse",
                                   HostClass::kActivityReturnSignature, {});
         }},
    };
    const auto found = operations.find(operation);
    return found == operations.end() ? "Unknown" : resultName(found->second());
}

}  // namespace

extern "C" JNIEXPORT jstring JNICALL
Java_org_nailstudio_test_HostCallDriver_play(JNIEnv* env, jclass /*type*/, jstring operation) {
    std::string result = "Unknown";
    guardedEntry("HostCallDriver.play",
                 [&] { result = play(petal::JniHostBridge::stringFromJava(env, operation)); });
    return petal::JniHostBridge::newJavaString(env, result);
}
