// The session description both runners make from their options, and where the two differ.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/runner_session.h"

namespace runner {
namespace {

// Kim's environment: a home, a French locale and no user-dirs.dirs to read.
const char* kimsVariable(const char* name) {
    // Wrapped in a string_view so that == compares the text; on two const char pointers it would
    // compare addresses.
    const std::string_view variable = name;
    if (variable == "HOME") {
        return "/home/kim";
    }
    // With no user-dirs.dirs to be found there, the pictures directory falls back to HOME plus
    // "/Pictures", the "/home/kim/Pictures" expected of the desktop case.
    if (variable == "XDG_CONFIG_HOME") {
        return "/nonexistent";
    }
    // Other variables read as unset, the way getenv reports them, so the machine's own settings
    // can't leak into the results.
    return variable == "LANG" ? "fr_FR" : nullptr;
}

// Uses EXPECT because a gtest ASSERT can't be used in a function that returns a value. After a
// failed parse the test goes on with default options, and the failure shows the parser's reason.
RunnerOptions parsed(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<RunnerOptions> options = parseRunnerOptions(args, &error);
    EXPECT_TRUE(options.has_value()) << error;
    return options.value_or(RunnerOptions{});
}

const EnvironmentLookup kEnvironment = &kimsVariable;

TEST(RunnerSessionTest, EachRunnerFillsWhatTheOptionsLeaveOpenItsOwnWay) {
    struct Case {
        std::vector<std::string> args;
        RunnerPlaces places;
        int frameWidth, frameHeight;
        std::string pictures;
        petal::LogLevel stderrLevel;
        // Selects the expected set of runner-specific values in the loop: clock seed or 0,
        // finished frames, and how shares are stamped, called back and announced.
        bool desktop;
    };
    const Case cases[] = {
        {{"--headless"},
         {.assetDirectory = "/pack", .dataDirectory = "/d"},
         768,
         1024,
         "/d/shared",
         petal::LogLevel::Warning,
         false},
        {{"--headless", "--frame", "96x128"},
         {.assetDirectory = "/pack", .dataDirectory = "/d"},
         96,
         128,
         "/d/shared",
         petal::LogLevel::Warning,
         false},
        // The window's drawable decides, whatever size the window was asked for.
        {{"--frame", "300x400"},
         {.assetDirectory = "/pack", .dataDirectory = "/d", .frameWidth = 600, .frameHeight = 800},
         600,
         800,
         "/home/kim/Pictures",
         petal::LogLevel::Info,
         true},
    };
    for (const Case& c : cases) {
        // The last argument differs in each row ("--headless", "96x128", "300x400"), so it tells
        // which one failed.
        SCOPED_TRACE(c.args.back());
        // Without --seed the desktop runner seeds from the clock. Reading the time on both sides
        // of the call gives a range, so the test still holds when a second ticks over in between.
        const std::time_t before = std::time(nullptr);
        const GameSessionDesc desc = describeRunnerSession(parsed(c.args), c.places, kEnvironment);
        const std::time_t after = std::time(nullptr);
        EXPECT_EQ(desc.assetDirectory, "/pack");
        EXPECT_EQ(desc.dataDirectory, "/d");
        EXPECT_EQ(desc.frameWidth, c.frameWidth);
        EXPECT_EQ(desc.frameHeight, c.frameHeight);
        if (c.desktop) {
            EXPECT_GE(desc.seed, static_cast<uint64_t>(before));
            EXPECT_LE(desc.seed, static_cast<uint64_t>(after));
        } else {
            // A headless run without --seed gets a fixed seed, so that it can be repeated.
            EXPECT_EQ(desc.seed, 0u);
        }
        EXPECT_EQ(desc.host.languageCode, "fr");
        EXPECT_EQ(desc.host.sharedPictureDirectory, c.pictures);
        EXPECT_EQ(desc.logLevel, petal::LogLevel::Info);
        EXPECT_EQ(desc.stderrLevel, c.stderrLevel);
        EXPECT_EQ(desc.finishFrames, !c.desktop);
        EXPECT_FALSE(desc.traceFrames);
        EXPECT_EQ(desc.host.stampSharedNames, c.desktop);
        EXPECT_EQ(desc.host.playShareCallback, c.desktop);
        EXPECT_EQ(desc.host.announceShares, c.desktop);
        EXPECT_FALSE(desc.showMessageBox);
    }
}

TEST(RunnerSessionTest, GivenOptionsReachTheSessionAlikeInBothRunners) {
    const std::vector<std::string> given = {
        "--seed",  "7",       "--lang",  "pt_BR",     "--pictures",     "pics",
        "--trace", "t.jsonl", "--stats", "--verbose", "--host-missing", "showMore,hideMore"};
    // Everything but --headless is the same in both rounds, so a difference between the runners
    // shows up as a failure in one of them.
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "desktop");
        std::vector<std::string> args = given;
        if (headless) {
            args.push_back("--headless");
        }
        const GameSessionDesc desc = describeRunnerSession(
            parsed(args), {.assetDirectory = "/pack", .dataDirectory = "/d"}, kEnvironment);
        // The given seed wins over both defaults, the clock and 0.
        EXPECT_EQ(desc.seed, 7u);
        EXPECT_EQ(desc.host.languageCode, "pt");
        // A relative directory is made absolute before it reaches the session.
        EXPECT_EQ(desc.host.sharedPictureDirectory, absolutePath("pics"));
        EXPECT_EQ(desc.tracePath, "t.jsonl");
        EXPECT_TRUE(desc.traceFrames);
        EXPECT_EQ(desc.logLevel, petal::LogLevel::Debug);
        // --verbose replaces both stderr defaults, Warning for headless and Info for desktop.
        EXPECT_EQ(desc.stderrLevel, petal::LogLevel::Debug);
        EXPECT_EQ(desc.host.missingMethods, (std::vector<std::string>{"showMore", "hideMore"}));
    }
}

}  // namespace
}  // namespace runner
