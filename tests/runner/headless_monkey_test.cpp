// The monkey: 20,000 seeded random events through the headless runner, as a subprocess, within
// a time limit (the sanitizer build runs it too). A crash, a sanitizer report or a hang fails.
#include <gtest/gtest.h>

#include <regex>

#include "runner/runner_test_support.h"

namespace runner::test {
namespace {

constexpr int kMonkeySecondsLimit = 600;

TEST(HeadlessMonkeyTest, TwentyThousandEventsRunToTheEnd) {
    ScratchDir scratch;
    // A small frame keeps drawing cheap; the game still lays out its 768 x 1024 design area.
    const ProcessResult run =
        runProcess({kProgram, "--headless", "--assets", kAssets, "--data", scratch / "data",
                    "--frame", "96x128", "--seed", "2024", "--monkey", "20000"},
                   scratch, {}, kMonkeySecondsLimit);
    ASSERT_FALSE(run.timedOut) << "the monkey took longer than " << kMonkeySecondsLimit << " s";
    ASSERT_EQ(run.signal, 0) << run.printed();
    ASSERT_EQ(run.status, 0) << run.printed();
    EXPECT_NE(run.out.find("monkey: 20000 events in "), std::string::npos) << run.printed();
    EXPECT_NE(run.out.find("monkey: screens visited: "), std::string::npos) << run.printed();
    EXPECT_NE(run.out.find("SplashActivity"), std::string::npos) << run.printed();
    EXPECT_NE(run.out.find("HomeScreen"), std::string::npos) << run.printed();
    // The seed's taps reach the chooser and every one of its games.
    for (const char* game :
         {"Bicycle_Playarea", "Bubblel_Shooter", "SumOn_Playarea", "ShootTheJelly_Playarea"}) {
        EXPECT_NE(run.out.find(game), std::string::npos) << game << "\n" << run.out;
    }
    // Back keys on the splash and home screens close the app and the monkey opens it again:
    // every launch shows the splash screen once more.
    std::smatch relaunches;
    std::smatch splashes;
    ASSERT_TRUE(std::regex_search(run.out, relaunches, std::regex("; ([0-9]+) relaunches")));
    ASSERT_TRUE(std::regex_search(run.out, splashes, std::regex("SplashActivity ([0-9]+)")));
    EXPECT_GT(std::stol(relaunches[1]), 0);
    EXPECT_EQ(std::stol(splashes[1]), std::stol(relaunches[1]) + 1) << run.out;
    EXPECT_EQ(run.err.find("ERROR: AddressSanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error:"), std::string::npos) << run.err;
}

// The same seed plays the same game: the same summary and, event for event, the same trace,
// through all four mini-games.
TEST(HeadlessMonkeyTest, SameSeedSameTrace) {
    ScratchDir scratch;
    const auto play = [&](const std::string& name) {
        return runProcess({kProgram, "--headless", "--assets", kAssets, "--data",
                           scratch / (name + "-data"), "--trace", scratch / (name + ".jsonl"),
                           "--frame", "48x64", "--seed", "11", "--monkey", "1500"},
                          scratch, {}, kMonkeySecondsLimit);
    };
    const ProcessResult first = play("first");
    ASSERT_EQ(first.status, 0) << first.printed();
    const ProcessResult second = play("second");
    ASSERT_EQ(second.status, 0) << second.printed();
    EXPECT_EQ(first.out, second.out);
    for (const char* game :
         {"Bicycle_Playarea", "Bubblel_Shooter", "SumOn_Playarea", "ShootTheJelly_Playarea"}) {
        EXPECT_NE(first.out.find(game), std::string::npos) << game << "\n" << first.out;
    }
    const std::string trace = readFile(scratch / "first.jsonl");
    EXPECT_GT(trace.size(), 10000u);  // a real game, not an empty file
    EXPECT_TRUE(trace == readFile(scratch / "second.jsonl")) << "the two traces differ";
}

}  // namespace
}  // namespace runner::test
