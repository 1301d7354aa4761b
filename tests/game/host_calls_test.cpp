/*
 * Checks that the game's outgoing calls reach the host with the right class, method, signature and
 * arguments. A shared table pairs each operation with the one call it should produce; one test
 * runs it on the fixture's host, another on a host that lacks the expected method. A third sends a
 * list of screen names and compares the argument received.
 */
#include <functional>

#include "game/game_test_support.h"
#include "host/GoogleAnalytics.h"
#include "host/HostClasses.h"
#include "host/demoClass.h"

namespace game::test {
namespace {

// JNI signature: no arguments, returns a StudioActivity object, which is why the rows using it
// expect an empty argument list.
constexpr const char* kActivityResult = "()Lorg/nailstudio/host/StudioActivity;";

struct Operation {
    const char* name;
    // Deferred, so the same operation can run against whichever host is shared at that moment.
    std::function<void()> call;
    petal::HostCall expected;
};

// Integers are expected as decimal text, since the host methods take a String: 3 arrives as "3"
// and -7 as "-7".
std::vector<Operation> everyOperation() {
    const char* activity = "org/nailstudio/host/StudioActivity";
    const char* strToVoid = "(Ljava/lang/String;)V";
    return {
        {"My_LanguageCodeIs(3)",
         [] { demoClass::My_LanguageCodeIs(3); },
         {activity, "call_multilang", strToVoid, {"3"}}},
        {"My_LanguageCodeIs(-7)",
         [] { demoClass::My_LanguageCodeIs(-7); },
         {activity, "call_multilang", strToVoid, {"-7"}}},
        {"ZukPromotion_ShowMoreButton",
         [] { demoClass::ZukPromotion_ShowMoreButton(); },
         {activity, "showMore", kActivityResult, {}}},
        {"ZukPromotion_HideMoreButton",
         [] { demoClass::ZukPromotion_HideMoreButton(); },
         {activity, "hideMore", kActivityResult, {}}},
        {"ZukPromotion_ShowHomeScreenPopup(true)",
         [] { demoClass::ZukPromotion_ShowHomeScreenPopup(true); },
         {activity, "mainScreenTrue", kActivityResult, {}}},
        {"ZukPromotion_ShowHomeScreenPopup(false)",
         [] { demoClass::ZukPromotion_ShowHomeScreenPopup(false); },
         {activity, "mainScreenFalse", kActivityResult, {}}},
        {"ShowFullScreenAd",
         [] { demoClass::ShowFullScreenAd(); },
         {"org/nailstudio/engine/EngineActivity", "showInterstitialAd", "()V", {}}},
        {"Open_Share_Sheet",
         [] { demoClass::Open_Share_Sheet(); },
         {"org/nailstudio/host/NativeBridge",
          "SaveImageAndroidJNI",
          strToVoid,
          {"Image_Save.png"}}},
        {"getInstance",
         [] { demoClass::getInstance(); },
         {activity, "getInstance", kActivityResult, {}}},
        {"setTrackerWithTrackingId",
         [] { GoogleAnalytics::setTrackerWithTrackingId("UA-1234-5"); },
         {"org/nailstudio/host/Analytics", "setTrackerWithTrackingId", strToVoid, {"UA-1234-5"}}},
        {"sendScreen",
         [] { GoogleAnalytics::sendScreen("Tessaloo_HomeScreen"); },
         {"org/nailstudio/host/Analytics", "sendScreen", strToVoid, {"Tessaloo_HomeScreen"}}},
    };
}

using HostCallsTest = GameTest;

TEST_F(HostCallsTest, EveryOperationCallsItsHostMethodOnce) {
    for (const Operation& operation : everyOperation()) {
        // Calls accumulate on the host, so without this the comparison with a one-element list
        // would fail from the second operation on.
        host_.clearCalls();
        operation.call();
        EXPECT_EQ(host_.calls(), std::vector{operation.expected}) << operation.name;
    }
}

TEST_F(HostCallsTest, AMissingHostMethodMakesTheCallDoNothing) {
    for (const Operation& operation : everyOperation()) {
        petal::SimulatedHost lacking;
        lacking.setMethodMissing(operation.expected.methodName);
        petal::HostBridge::setShared(&lacking);
        log_.clear();
        operation.call();
        // Must come before the end of the iteration: lacking is destroyed there, and the shared
        // pointer would be left dangling.
        petal::HostBridge::setShared(&host_);

        EXPECT_TRUE(lacking.calls().empty()) << operation.name;
        // Only the analytics operations log the missing method. For sendScreen the line must be
        // there; for showMore the same search must find nothing.
        const bool analytics = operation.expected.className == HostClass::kAnalytics;
        EXPECT_EQ(log_.has(petal::LogLevel::Debug, "GoogleAnalyticsJni",
                           {"Failed to find static method of " + operation.expected.methodName}),
                  analytics)
            << operation.name << "\n"
            << log_.dump();
    }
}

TEST_F(HostCallsTest, ScreenNamesReachTheHostAsGiven) {
    const char* screens[] = {"HomeScreen",       "LanguageSelection",  "Phase2",
                             "Design_Portrait",  "GameCompliteScreen", "MiniGame_LevelScreen",
                             "Bicycle_Playarea", "Bubblel_Shooter",    "ShootTheJelly_Playarea",
                             "SumOn_Playarea",   "MiniGame_Phase1"};
    for (const char* screen : screens) {
        const std::string name = std::string(GoogleAnalytics::kScreenNamePrefix) + screen;
        host_.clearCalls();
        GoogleAnalytics::sendScreen(name.c_str());
        // An assert rather than an expect, because the next line indexes the first call.
        ASSERT_EQ(host_.calls().size(), 1u);
        EXPECT_EQ(host_.calls()[0].args, std::vector{name});
    }
}

}  // namespace
}  // namespace game::test
