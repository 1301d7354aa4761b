// --record in the headless runner and the replay of what it wrote, as subprocesses: the replay
// does what the recorded session did (trace and last frame), set up by the recording's header
// alone; and two runs at once on one data directory both keep the settings file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "petal/png_codec.h"
#include "runner/runner_test_support.h"

namespace runner::test {
namespace {

// Splash, home, the first design screen, one nail painted with strokes of two colours (the
// frame resized between them), the app sent away and back, host callbacks (one storing a
// setting), then the back key home.
constexpr const char* kSession = R"(wait 0.5
tap 398 177
wait 6
tap 217 527
wait 2
tap 532 750
wait 2
drag 380 640 500 450 30
tap 100 760
wait 0.3
frame 450x600
drag 330.3 420.7 560.1 700.9 17
background
wait 0.5
foreground
host ScaleMyView 40
host isAdColonyAdAvailable
down 200 300
move 210.25 333.5
up 220 350
wait 0.2
back
wait 1
expect scene HomeScreen
)";

struct PlayedRun {
    ProcessResult process;
    std::string data;
    std::string trace;
    std::string shot;
};

// The headless runner with its own data directory, trace and last-frame picture, named after
// `name` in `scratch`, plus `extra` options.
PlayedRun playHeadless(const ScratchDir& scratch, const std::string& name,
                       const std::vector<std::string>& extra) {
    PlayedRun run;
    run.data = scratch / (name + "-data");
    run.trace = scratch / (name + ".jsonl");
    run.shot = scratch / (name + ".png");
    std::vector<std::string> argv = {kProgram, "--headless", "--assets", kAssets,        "--data",
                                     run.data, "--trace",    run.trace,  "--screenshot", run.shot};
    argv.insert(argv.end(), extra.begin(), extra.end());
    run.process = runProcess(argv, scratch);
    return run;
}

TEST(RecordReplayTest, ARecordingReplaysToTheSameTraceAndLastFrame) {
    ScratchDir scratch;
    writeFile(scratch / "session.txt", kSession);
    const std::string recording = scratch / "recording.txt";
    // A frame whose scale is no round number, a seed, a language and a missing host method:
    // the replay gets them from the recording's header only.
    const PlayedRun recorded =
        playHeadless(scratch, "recorded",
                     {"--script", scratch / "session.txt", "--record", recording, "--frame",
                      "600x800", "--seed", "99", "--lang", "fr", "--host-missing", "showMore"});
    ASSERT_EQ(recorded.process.status, 0) << recorded.process.printed();

    const std::vector<std::string> lines = readLines(recording);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 5),
              (std::vector<std::string>{"# seed: 99", "# frame: 600x800", "# lang: fr",
                                        "# host-missing: showMore"}));
    for (const char* expected :
         {"wait 30 frames", "down 398 177", "up 398 177", "move 210.25 333.5", "background",
          "wait 30 frames", "foreground", "host ScaleMyView 40", "host isAdColonyAdAvailable",
          "back", "frame 450x600"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
    EXPECT_TRUE(linesWith(lines, {"tap"}).empty()) << "taps are written as down and up";
    EXPECT_TRUE(linesWith(lines, {"expect"}).empty()) << "checks are not input";

    const std::string again = scratch / "again.txt";
    const PlayedRun replayed =
        playHeadless(scratch, "replayed", {"--script", recording, "--record", again});
    ASSERT_EQ(replayed.process.status, 0) << replayed.process.printed();

    const std::vector<std::string> want = sessionLines(recorded.trace, recorded.data);
    EXPECT_GT(linesWith(want, {R"("ev":"store")"}).size(), 0u);
    EXPECT_GT(linesWith(want, {R"("ev":"scene","class":"Phase2")"}).size(), 0u);
    EXPECT_EQ(sessionLines(replayed.trace, replayed.data), want);

    const petal::Image first = petal::loadPngFile(recorded.shot);
    const petal::Image last = petal::loadPngFile(replayed.shot);
    ASSERT_EQ(first.width(), 450);
    ASSERT_EQ(first.height(), 600);
    EXPECT_TRUE(first == last) << "the replay's last frame differs from the session's";
    // Recording the replay writes the recording again, frame for frame.
    EXPECT_EQ(readFile(again), readFile(recording));
}

// The monkey closes the app with the back key and opens it again: the recording says so, and
// its replay goes on past each finish as the monkey did.
TEST(RecordReplayTest, AMonkeysRunReplaysThroughItsRelaunches) {
    ScratchDir scratch;
    const std::string recording = scratch / "recording.txt";
    const PlayedRun recorded = playHeadless(
        scratch, "recorded", {"--monkey", "300", "--seed", "4", "--record", recording});
    ASSERT_EQ(recorded.process.status, 0) << recorded.process.printed();
    const std::vector<std::string> lines = readLines(recording);
    ASSERT_GE(linesWith(lines, {"relaunch"}).size(), 2u) << "the seed no longer relaunches";
    EXPECT_GE(linesWith(lines, {"background"}).size(), 1u);
    EXPECT_GE(linesWith(lines, {"host "}).size(), 1u);

    const PlayedRun replayed = playHeadless(scratch, "replayed", {"--script", recording});
    ASSERT_EQ(replayed.process.status, 0) << replayed.process.printed();
    EXPECT_EQ(sessionLines(replayed.trace, replayed.data),
              sessionLines(recorded.trace, recorded.data));
    EXPECT_TRUE(petal::loadPngFile(recorded.shot) == petal::loadPngFile(replayed.shot));
}

TEST(RecordReplayTest, TheRecordingsOwnOptionsWinOverItsHeader) {
    ScratchDir scratch;
    writeFile(scratch / "session.txt", "wait 0.2\n");
    const std::string recording = scratch / "recording.txt";
    const PlayedRun recorded = playHeadless(
        scratch, "recorded",
        {"--script", scratch / "session.txt", "--record", recording, "--frame", "300x400"});
    ASSERT_EQ(recorded.process.status, 0) << recorded.process.printed();
    const PlayedRun replayed =
        playHeadless(scratch, "replayed", {"--script", recording, "--frame", "150x200"});
    ASSERT_EQ(replayed.process.status, 0) << replayed.process.printed();
    EXPECT_EQ(petal::loadPngFile(recorded.shot).width(), 300);
    EXPECT_EQ(petal::loadPngFile(replayed.shot).width(), 150);

    writeFile(scratch / "bad.txt", "# seed: many\nwait 1\n");
    const PlayedRun bad = playHeadless(scratch, "bad", {"--script", scratch / "bad.txt"});
    EXPECT_EQ(bad.process.status, 2);
    EXPECT_NE(bad.process.err.find("header: --seed: expected a whole number"), std::string::npos)
        << bad.process.err;
}

// Two games at once on one data directory, each storing and flushing a setting on every
// other frame: both finish, and the settings file is whole afterwards, with nothing left
// beside it.
TEST(RecordReplayTest, TwoRunsAtOnceShareTheDataDirectorySafely) {
    ScratchDir scratch;
    const std::string data = scratch / "data";
    std::string script;
    for (int i = 0; i < 300; ++i) {
        script +=
            "host isAdColonyAdAvailable\nwait 1 frames\nhost AdColonyVideoShown\n"
            "wait 1 frames\n";
    }
    writeFile(scratch / "flush.txt", script);
    ScratchDir first;
    ScratchDir second;
    ProcessResult runs[2];
    const auto play = [&](const ScratchDir& own, ProcessResult& result) {
        result = runProcess({kProgram, "--headless", "--assets", kAssets, "--data", data,
                             "--script", scratch / "flush.txt"},
                            own);
    };
    std::thread other(play, std::cref(first), std::ref(runs[0]));
    play(second, runs[1]);
    other.join();
    for (const ProcessResult& run : runs) {
        EXPECT_EQ(run.status, 0) << run.printed();
        EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.printed();
    }

    const std::string settings = readFile(data + "/UserDefault.xml");
    EXPECT_TRUE(settings.starts_with("<?xml")) << settings;
    EXPECT_TRUE(settings.ends_with("</map>\n")) << settings;
    EXPECT_NE(settings.find(R"(<boolean name="isAdColonyAdAvailable" value="false" />)"),
              std::string::npos)
        << settings;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
    }
    // A third start reads the file without a complaint.
    const ProcessResult later = runProcess(
        {kProgram, "--headless", "--assets", kAssets, "--data", data, "--verbose"}, scratch);
    EXPECT_EQ(later.status, 0) << later.printed();
    EXPECT_EQ(later.err.find("settings file"), std::string::npos) << later.printed();
}

}  // namespace
}  // namespace runner::test
