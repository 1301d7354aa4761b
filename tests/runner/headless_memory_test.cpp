// A headless run's memory does not grow with its length: ten times the frames of the idle splash
// screen cost at most a few megabytes more at their peak. (Without a finish per frame the
// rasteriser's queued work grew by some 90 kB a frame.)
#include <gtest/gtest.h>

#include "runner/runner_test_support.h"

namespace runner::test {
namespace {

constexpr long kAllowedGrowthKilobytes = 8 * 1024;

TEST(HeadlessMemoryTest, TenTimesTheFramesOfTheIdleSplashCostNoMoreMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's quarantine holds freed memory, so the peak grows anyway";
#endif
    ScratchDir scratch;
    const auto peakAfter = [&](int seconds) {
        writeFile(scratch / "idle.txt",
                  "wait " + std::to_string(seconds) + "\nexpect scene SplashActivity\n");
        const ProcessResult run =
            runProcess({kProgram, "--headless", "--assets", kAssets, "--data", scratch / "data",
                        "--frame", "768x1024", "--script", scratch / "idle.txt"},
                       scratch, {}, 600);
        EXPECT_EQ(run.status, 0) << run.printed();
        return run.peakKilobytes;
    };
    const long shortRun = peakAfter(5);  // 300 frames
    const long longRun = peakAfter(50);  // 3,000 frames
    ASSERT_GT(shortRun, 0);
    EXPECT_LE(longRun - shortRun, kAllowedGrowthKilobytes)
        << "300 frames peaked at " << shortRun << " kB, 3,000 at " << longRun << " kB";
    RecordProperty("peak_kb_300_frames", std::to_string(shortRun));
    RecordProperty("peak_kb_3000_frames", std::to_string(longRun));
}

}  // namespace
}  // namespace runner::test
