// The headless runner's --stats: one "frame" line per frame in the trace, with figures that
// hold together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "runner/runner_test_support.h"

namespace runner::test {
namespace {

// The number after "key": in a trace line; NaN when the key is missing.
double field(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) {
        return std::nan("");
    }
    return std::strtod(line.c_str() + at + key.size() + 3, nullptr);
}

TEST(HeadlessStatsTest, EveryFrameWritesItsFigures) {
    ScratchDir scratch;
    const std::string trace = scratch / "trace.jsonl";
    // Half a second at 60 frames a second after the first frame: 31 frames on the splash screen.
    const ProcessResult run =
        runProcess({kProgram, "--headless", "--assets", kAssets, "--data", scratch / "data",
                    "--frame", "192x256", "--quit-after", "0.5", "--stats", "--trace", trace},
                   scratch);
    ASSERT_EQ(run.status, 0) << run.printed();
    const std::vector<std::string> frames = linesWith(readLines(trace), {R"("ev":"frame")"});
    ASSERT_EQ(frames.size(), 31u);
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string& line = frames[i];
        SCOPED_TRACE(line);
        EXPECT_EQ(field(line, "frame"), static_cast<double>(i + 1));
        EXPECT_GT(field(line, "draw_calls"), 0.0);
        EXPECT_GT(field(line, "state_changes"), 0.0);
        EXPECT_GT(field(line, "textures_bound"), 0.0);
        EXPECT_GT(field(line, "sprites_visited"), 0.0);
        EXPECT_GT(field(line, "sprites_drawn"), 0.0);
        EXPECT_LE(field(line, "sprites_drawn"), field(line, "sprites_visited"));
        // The splash picture fills the frame at least once; what blends is part of what fills.
        EXPECT_GE(field(line, "filled_px"), 192.0 * 256.0);
        EXPECT_GE(field(line, "blended_px"), 0.0);
        EXPECT_LE(field(line, "blended_px"), field(line, "filled_px"));
        EXPECT_GE(field(line, "sync_calls"), 0.0);
        EXPECT_GT(field(line, "game_ms"), 0.0);
        EXPECT_GE(field(line, "frame_ms"), field(line, "game_ms"));
    }
    EXPECT_TRUE(frames.front().starts_with(R"({"t":0.0167,"ev":"frame","frame":1,"draw_calls":)"))
        << frames.front();

    // Without --stats the trace has no frame lines.
    std::filesystem::remove(trace);
    const ProcessResult quiet =
        runProcess({kProgram, "--headless", "--assets", kAssets, "--data", scratch / "data",
                    "--frame", "192x256", "--quit-after", "0.1", "--trace", trace},
                   scratch);
    ASSERT_EQ(quiet.status, 0) << quiet.printed();
    EXPECT_TRUE(linesWith(readLines(trace), {R"("ev":"frame")"}).empty());
    EXPECT_TRUE(linesWith(readLines(trace), {R"("ev":"launched")"}).empty());
}

// The launch's time comes right after the first frame, once, and its parts fit in the whole.
TEST(HeadlessStatsTest, TheFirstFrameIsFollowedByTheLaunchTime) {
    ScratchDir scratch;
    const std::string trace = scratch / "trace.jsonl";
    const ProcessResult run =
        runProcess({kProgram, "--headless", "--assets", kAssets, "--data", scratch / "data",
                    "--frame", "192x256", "--quit-after", "0.1", "--stats", "--trace", trace},
                   scratch);
    ASSERT_EQ(run.status, 0) << run.printed();
    const std::vector<std::string> lines = readLines(trace);
    const std::vector<std::string> launched = linesWith(lines, {R"("ev":"launched")"});
    ASSERT_EQ(launched.size(), 1u);
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(R"("ev":"frame")") != std::string::npos;
    });
    ASSERT_NE(first, lines.end());
    ASSERT_NE(first + 1, lines.end());
    EXPECT_EQ(first[1], launched[0]) << "straight after the first frame";
    const std::string& line = launched[0];
    double parts = 0.0;
    for (const char* part : {"gl_ms", "session_ms", "first_frame_ms"}) {
        SCOPED_TRACE(part);
        EXPECT_GT(field(line, part), 0.0) << line;
        parts += field(line, part);
    }
    EXPECT_GE(field(line, "total_ms"), parts) << line;
    EXPECT_GE(field(line, "first_frame_ms"), field(*first, "frame_ms")) << "holds the frame";
}

}  // namespace
}  // namespace runner::test
