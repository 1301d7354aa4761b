/*
 * Exercises a simulated host, which lets tests look up static methods by class path, name and JNI
 * signature and then call them without a device. A successful lookup yields a HostMethod, and
 * passing that to a matching call function records a HostCall and informs the observer. Handlers
 * decide what a call returns, while callbacks carry string arguments the other way, towards the
 * game. Requests the host refuses leave a warning under "petal.host" and no recorded call. The
 * last test swaps the process-wide HostBridge and has to put the built-in one back.
 */
#include "petal/doubles/simulated_host.h"

#include "io/io_test_support.h"

namespace petal {
namespace {

constexpr const char* kActivity = "org/example/nailart/AppActivity";
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";

TEST(SimulatedHostTest, FoundMethodsAreCalledAndRecordedInOrder) {
    SimulatedHost host;
    std::vector<HostCall> observed;
    // The observer copies each call as it happens, so the live order can be compared with the
    // host's own record at the end.
    host.setCallObserver([&](const HostCall& call) { observed.push_back(call); });

    const auto multilang = host.findStaticMethod(kActivity, "call_multilang", kStringToVoid);
    ASSERT_TRUE(multilang.has_value());
    EXPECT_EQ(multilang->parameterCount, 1);
    EXPECT_FALSE(multilang->returnsObject);
    EXPECT_TRUE(host.callStaticVoidMethod(*multilang, {"10"}));

    const auto more =
        host.findStaticMethod(kActivity, "showMore", "()Lorg/example/nailart/AppActivity;");
    ASSERT_TRUE(more.has_value());
    EXPECT_TRUE(more->returnsObject);
    EXPECT_TRUE(host.callStaticObjectMethod(*more, {}));

    // Covers three things at once: '$' in a nested class name, a signature with two strings, and
    // an argument outside ASCII, which must be recorded unchanged.
    const auto two =
        host.findStaticMethod("a/B$Inner", "pair", "(Ljava/lang/String;Ljava/lang/String;)V");
    ASSERT_TRUE(two.has_value());
    EXPECT_TRUE(host.callStaticVoidMethod(*two, {"Tessaloo_HomeScreen", "ü"}));

    // Three lookups and three calls give three records, so a lookup alone records nothing. The
    // order is that of the calls.
    const std::vector<HostCall> expected = {
        {kActivity, "call_multilang", kStringToVoid, {"10"}},
        {kActivity, "showMore", "()Lorg/example/nailart/AppActivity;", {}},
        {"a/B$Inner",
         "pair",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {"Tessaloo_HomeScreen", "ü"}},
    };
    EXPECT_EQ(host.calls(), expected);
    EXPECT_EQ(observed, expected);
    EXPECT_EQ(host.countCalls("showMore"), 1u);
    host.clearCalls();
    EXPECT_TRUE(host.calls().empty());
}

TEST(SimulatedHostTest, MissingMethodsAreNotFoundAndNothingIsCalled) {
    SimulatedHost host;
    // The mark goes by method name alone; another method of the same class is still found below.
    host.setMethodMissing("sendScreen");
    test::LogCapture log;
    EXPECT_FALSE(host.findStaticMethod("org/example/Analytics", "sendScreen", kStringToVoid));
    EXPECT_TRUE(log.lines().empty()) << "a missing method is normal, not a warning";
    EXPECT_TRUE(
        host.findStaticMethod("org/example/Analytics", "setTrackerWithTrackingId", kStringToVoid));
    // Passing false withdraws the mark, so the lookup refused above now succeeds.
    host.setMethodMissing("sendScreen", false);
    EXPECT_TRUE(host.findStaticMethod("org/example/Analytics", "sendScreen", kStringToVoid));
    EXPECT_TRUE(host.calls().empty());
}

TEST(SimulatedHostTest, MalformedRequestsAreRefused) {
    struct Find {
        std::string classPath;
        std::string method;
        std::string signature;
    };
    // The first five rows break the class path, the next two the method name and the rest the
    // signature. Parameters other than String are refused, as is a primitive return type: "(I)V"
    // and "()I" are valid JNI but not accepted here.
    const std::vector<Find> finds = {
        {"", "m", "()V"},
        {"org.example.App", "m", "()V"},
        {"org//App", "m", "()V"},
        {"org/App/", "m", "()V"},
        {"org/1App", "m", "()V"},
        {"org/App", "", "()V"},
        {"org/App", "has space", "()V"},
        {"org/App", "m", ""},
        {"org/App", "m", "V"},
        {"org/App", "m", "(I)V"},
        {"org/App", "m", "()I"},
        {"org/App", "m", "(Ljava/lang/String;"},
        {"org/App", "m", "(Ljava/lang/Object;)V"},
        {"org/App", "m", "()Lorg/App"},
        {"org/App", "m", "()L;"},
        {"org/App", "m", "()VV"},
    };
    SimulatedHost host;
    for (const Find& f : finds) {
        SCOPED_TRACE(f.classPath + " " + f.method + " " + f.signature);
        // A fresh capture for each row, so that a warning from an earlier row cannot satisfy this
        // one's check.
        test::LogCapture log;
        EXPECT_FALSE(host.findStaticMethod(f.classPath, f.method, f.signature));
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.host", {"refusing"})) << log.dump();
    }

    const auto voidMethod = host.findStaticMethod("org/App", "share", kStringToVoid);
    const auto objectMethod = host.findStaticMethod("org/App", "getInstance", "()Lorg/App;");
    ASSERT_TRUE(voidMethod && objectMethod);
    // Starts after the two good lookups, so the count at the end covers just the nine refused
    // calls below, with one line for each.
    test::LogCapture log;
    EXPECT_FALSE(host.callStaticVoidMethod(*voidMethod, {}));
    EXPECT_FALSE(host.callStaticVoidMethod(*voidMethod, {"a", "b"}));
    // The byte 0xff cannot occur in UTF-8, so the text is refused although the argument count is
    // right.
    EXPECT_FALSE(host.callStaticVoidMethod(*voidMethod, {"bad \xff utf-8"}));
    // The explicit length of 4 keeps the NUL in the string; built from the literal alone it would
    // stop at "nul" and be a valid argument.
    EXPECT_FALSE(host.callStaticVoidMethod(*voidMethod, {std::string("nul\0", 4)}));
    // The kind of call must match the signature's return type, in both directions.
    EXPECT_FALSE(host.callStaticObjectMethod(*voidMethod, {"x"}));
    EXPECT_FALSE(host.callStaticVoidMethod(*objectMethod, {}));
    EXPECT_FALSE(host.callStaticVoidMethod(HostMethod{}, {}));
    // Everything but the token is copied from a good method, so the refusal must come from the
    // token.
    HostMethod forged = *voidMethod;
    forged.token = 77;
    EXPECT_FALSE(host.callStaticVoidMethod(forged, {"x"}));
    // A method is good only for the host that found it. The other host never looked this one up
    // and must refuse it.
    SimulatedHost other;
    EXPECT_FALSE(other.callStaticVoidMethod(*voidMethod, {"x"}));
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(other.calls().empty());
    EXPECT_EQ(log.lines().size(), 9u) << log.dump();
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.host", {"takes 1 argument(s), given 2"}));
}

TEST(SimulatedHostTest, HandlersAnswerCallsAndCallbacksReachTheGame) {
    SimulatedHost host;
    std::vector<std::string> shared;
    // The handler's result becomes the result of the call. Reading argument 0 is fine because the
    // signature takes one string and a call with another count is refused.
    host.setHandler("SaveImageAndroidJNI", [&](const HostCall& call) {
        shared.push_back(call.args.at(0));
        return true;
    });
    host.setHandler("showMore", [](const HostCall&) { return false; });
    const auto save = host.findStaticMethod("org/App", "SaveImageAndroidJNI", kStringToVoid);
    const auto more = host.findStaticMethod("org/App", "showMore", "()Lorg/App;");
    ASSERT_TRUE(save && more);
    EXPECT_TRUE(host.callStaticVoidMethod(*save, {"Image_Save.png"}));
    EXPECT_FALSE(host.callStaticObjectMethod(*more, {}));  // the handler returned no object
    EXPECT_EQ(shared, std::vector<std::string>{"Image_Save.png"});
    // Both calls are recorded, including the one whose handler returned false.
    EXPECT_EQ(host.calls().size(), 2u);

    std::vector<std::string> received;
    host.setCallback("ScaleMyView", [&](const std::vector<std::string>& args) { received = args; });
    EXPECT_TRUE(host.playCallback("ScaleMyView", {"89"}));
    EXPECT_EQ(received, std::vector<std::string>{"89"});
    test::LogCapture log;
    EXPECT_FALSE(host.playCallback("saveShareCallback"));
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.host", {"saveShareCallback"}));
    // An empty function removes the callback, so playing it fails again as it does for a name that
    // was never set.
    host.setCallback("ScaleMyView", {});
    EXPECT_FALSE(host.playCallback("ScaleMyView", {"1"}));
}

TEST(SimulatedHostTest, LanguageCodeIsNormalised) {
    // The code is cut at '_' or '-' and put in lower case, so "pt_BR" gives "pt" and "DE" gives
    // "de". What remains must be two or three letters: "e" is too short, "english" too long and
    // "1a" has a digit, so each gives an empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en", "en"},   {"fr", "fr"}, {"pt_BR", "pt"}, {"zh-Hans", "zh"}, {"DE", "de"},
        {"fil", "fil"}, {"", ""},     {"e", ""},       {"english", ""},   {"1a", ""},
    };
    SimulatedHost host;
    for (const auto& [reported, expected] : cases) {
        host.setLanguageCode(reported);
        EXPECT_EQ(host.languageCode(), expected) << reported;
    }
}

TEST(HostBridgeTest, SharedBridgeHasNoMethodsUntilOneIsSet) {
    HostBridge& builtIn = HostBridge::shared();
    EXPECT_FALSE(builtIn.findStaticMethod("org/App", "showMore", "()Lorg/App;"));
    EXPECT_EQ(builtIn.languageCode(), "en");

    // Lives on the stack while the shared bridge points to it, so the bridge must be reset before
    // the test returns.
    SimulatedHost host;
    host.setLanguageCode("ko");
    // setShared returns the bridge it replaces, and null brings the built-in one back.
    EXPECT_EQ(HostBridge::setShared(&host), &builtIn);
    EXPECT_EQ(HostBridge::shared().languageCode(), "ko");
    EXPECT_EQ(HostBridge::setShared(nullptr), &host);
    EXPECT_EQ(&HostBridge::shared(), &builtIn);
}

}  // namespace
}  // namespace petal
