// Lines logged under captureLog are held back for the caller, on that thread only.
#include <gtest/gtest.h>

#include <thread>

#include "petal/log.h"
#include "support/log_capture.h"

namespace petal {
namespace {

TEST(CaptureLogTest, HoldsBackThisThreadsLinesUntilReplayedThroughTheLevelFilter) {
    test::LogCapture sink;
    setLogLevel(LogLevel::Info);
    std::vector<LogLine> held;
    const std::vector<LogLine> captured = captureLog([&] {
        logDebug("work", "below the level");
        logWarning("work", "step %d failed", 3);
        std::thread([] { logInfo("other", "from another thread"); }).join();
        held = captureLog([] { logError("inner", "nested"); });
    });
    EXPECT_EQ(sink.lines().size(), 1u);
    EXPECT_TRUE(sink.has("other", "from another thread"));
    ASSERT_EQ(captured.size(), 2u);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].text, "nested");

    sink.clear();
    replayLog(captured);
    ASSERT_EQ(sink.lines().size(), 1u);  // the Debug line is filtered now
    EXPECT_EQ(sink.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(sink.lines()[0].text, "step 3 failed");
    setLogLevel(LogLevel::Debug);
}

}  // namespace
}  // namespace petal
