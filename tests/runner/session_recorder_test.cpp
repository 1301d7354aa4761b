// The recorder: what it writes for each kind of input and frame, in which order, and touch
// points that a replay hands the game as the very design points it saw.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/session_recorder.h"
#include "headless/script.h"
#include "runner/runner_test_support.h"

namespace runner {
namespace {

using test::readFile;
using test::readLines;
using test::ScratchDir;

// These tests drive a SessionRecorder with input and finished frames, close it, then read the text
// file back as script lines or parsed commands. A touch or a back press waits until frameDone()
// and takes up that frame, while other input is written at once, so it can come ahead of a touch
// made earlier in the same frame. Frames without a touch or back press are counted and merged into
// one wait line. Touches pass through a View, which this helper builds with a 768 x 1024 design
// area, so each recorded point depends on the frame size.
petal::View viewOf(float wide, float high) {
    petal::View view;
    // The helper returns a value, so it must use EXPECT: gtest's ASSERT macros work only in
    // functions returning void.
    EXPECT_TRUE(view.setFrameSize({wide, high}));
    EXPECT_TRUE(view.setDesignResolutionSize({768, 1024}, petal::ResolutionPolicy::ExactFit));
    return view;
}

TEST(SessionRecorderTest, WritesInputBetweenFramesAsTheScriptPlaysIt) {
    ScratchDir scratch;
    const std::string path = scratch / "r.txt";
    // The frame equals the design area, so the scale is 1 and only y is flipped: a touch at y =
    // 1024 - 200 = 824 is written as 200.
    const petal::View view = viewOf(768, 1024);
    SessionRecorder recorder;
    ASSERT_TRUE(recorder.open(path,
                              {.seed = 42,
                               .frameWidth = 768,
                               .frameHeight = 1024,
                               .languageCode = "fr",
                               .missingHostMethods = {"showMore", "hideMore"}},
                              nullptr));
    // Two frames with nothing in them become the single line "wait 2 frames", written before the
    // next command.
    recorder.frameDone();
    recorder.frameDone();
    recorder.touch(petal::TouchPhase::Began, {100, 1024 - 200}, view);
    recorder.background();  // before the touch's frame: written before the touch
    recorder.frameDone();
    // A host callback is written at once and takes no frame, so the move after it still belongs to
    // the same frame.
    recorder.hostCallback("ScaleMyView", {"40"});
    recorder.touch(petal::TouchPhase::Moved, {110.5f, 1024 - 210}, view);
    recorder.frameDone();
    recorder.touch(petal::TouchPhase::Ended, {120, 1024 - 220}, view);
    recorder.frameDone();
    recorder.foreground();
    recorder.relaunch();
    recorder.frameSize(450, 600);
    for (int i = 0; i < 3; ++i) {
        recorder.frameDone();
    }
    recorder.back();
    recorder.frameDone();
    // With no arguments the line is the bare name. The callback uses up no frame, so the frame
    // after it needs its own "wait 1 frames", whereas the frame after back() above is part of the
    // back command.
    recorder.hostCallback("saveShareCallback", {});
    recorder.frameDone();
    recorder.back();  // the session ends before its frame
    // Closing comes before reading, since lines may still be in the buffer. It also writes the
    // unfinished back press as a comment, which a replay skips.
    ASSERT_TRUE(recorder.close());

    EXPECT_EQ(readLines(path),
              (std::vector<std::string>{
                  "# nailart recording: replay with nailart --headless --script FILE",
                  "# seed: 42",
                  "# frame: 768x1024",
                  "# lang: fr",
                  "# host-missing: showMore,hideMore",
                  "wait 2 frames",
                  "background",
                  "down 100 200",
                  "host ScaleMyView 40",
                  "move 110.5 210",
                  "up 120 220",
                  "foreground",
                  "relaunch",
                  "frame 450x600",
                  "wait 3 frames",
                  "back",
                  "host saveShareCallback",
                  "wait 1 frames",
                  "# back (its frame never ran)",
              }));
    // The header is what the headless runner reads back.
    EXPECT_EQ(scriptHeaderArguments(readFile(path)),
              (std::vector<std::string>{"--seed", "42", "--frame", "768x1024", "--lang", "fr",
                                        "--host-missing", "showMore,hideMore"}));
}

TEST(SessionRecorderTest, TouchPointsReplayToTheSameDesignPoints) {
    // Frames whose scale to the design area is no round number.
    for (const auto& [wide, high] : {std::pair{333.0f, 517.0f}, std::pair{600.0f, 800.0f},
                                     std::pair{1080.0f, 1440.0f}, std::pair{1.0f, 3.0f}}) {
        ScratchDir scratch;
        const std::string path = scratch / "r.txt";
        const petal::View view = viewOf(wide, high);
        std::vector<petal::Vec2> points;
        // A grid of about 37 x 29 positions, each tried rounded to whole pixels and with its
        // fraction. In the 1 x 3 frame rounding can reach the far edge: x = 28/29 becomes 1.
        for (float y = 0; y < high; y += high / 37.0f) {
            for (float x = 0; x < wide; x += wide / 29.0f) {
                points.push_back({std::round(x), std::round(y)});
                points.push_back({x, y});
            }
        }
        SessionRecorder recorder;
        ASSERT_TRUE(recorder.open(path, {}, nullptr));
        for (const petal::Vec2 point : points) {
            // One frame for each touch gives one command per point, which the pairing by index
            // below relies on.
            recorder.touch(petal::TouchPhase::Moved, point, view);
            recorder.frameDone();
        }
        ASSERT_TRUE(recorder.close());

        const ScriptParse parse = parseScript(readFile(path), {});
        ASSERT_TRUE(parse.ok()) << parse.error;
        // Stops the test on a mismatch, because the loop indexes both lists with the same i.
        ASSERT_EQ(parse.commands.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            // The replay queues the point in view pixels; the director turns them back.
            EXPECT_EQ(view.convertToDesign(view.convertToView(parse.commands[i].from)),
                      view.convertToDesign(points[i]))
                << wide << "x" << high << ": " << parse.commands[i].text;
        }
    }
}

TEST(SessionRecorderTest, AFileThatCannotBeWrittenIsReported) {
    SessionRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.open("/nonexistent-dir/r.txt", {}, &error));
    EXPECT_NE(error.find("cannot write the recording /nonexistent-dir/r.txt"), std::string::npos)
        << error;
    EXPECT_FALSE(recorder.isOpen());
    recorder.frameDone();  // nothing happens without a file
    // Linux's /dev/full can be opened but refuses every write for lack of space, so the failure
    // shows only when buffered text is flushed, here at close().
    ASSERT_TRUE(std::filesystem::exists("/dev/full"));
    recorder.open("/dev/full", {}, nullptr);  // the header waits in the buffer
    recorder.frameDone();
    EXPECT_FALSE(recorder.close()) << "writes to a full disk must fail the recording";
}

}  // namespace
}  // namespace runner
