// The desktop runner starting on a virtual X display and showing the first screen: it runs
// for two seconds under xvfb-run and writes a screenshot of its window, which must show the
// splash picture (many colours), not an empty or one-colour frame.
//
// Under AddressSanitizer the window's run is not leak-checked: Mesa's X11 EGL driver, which
// SDL terminates and unloads at quit, leaves allocations behind that are not ours (a plain SDL
// program opening a GLES window shows the same). The headless runs check our code for leaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "petal/png_codec.h"
#include "runner/runner_test_support.h"

namespace runner::test {
namespace {

constexpr const char* kXvfbRun = "/usr/bin/xvfb-run";
constexpr int kLimitSeconds = 120;

TEST(DesktopXvfbTest, ShowsTheSplashScreenInAWindow) {
    if (!std::filesystem::exists(kXvfbRun)) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): cannot start the "
                        "desktop runner without a display";
    }
    ScratchDir scratch;
    const std::string shot = scratch / "window.png";
    const ProcessResult run =
        runProcess({kXvfbRun, "-a", "-s", "-screen 0 1280x1024x24", kProgram, "--assets", kAssets,
                    "--data", scratch / "data", "--pictures", scratch / "pictures", "--quit-after",
                    "2", "--screenshot", shot},
                   scratch, {}, kLimitSeconds,
                   {"SDL_AUDIODRIVER=dummy",
                    "DBUS_SESSION_BUS_ADDRESS=disabled:", asanOptionsWith("detect_leaks=0")});
    ASSERT_FALSE(run.timedOut) << run.printed();
    ASSERT_EQ(run.status, 0) << run.printed();

    const petal::Image image = petal::loadPngFile(shot);
    ASSERT_FALSE(image.isEmpty()) << run.printed();
    // The screen is 1024 points high: the window is the preferred 600 x 800.
    EXPECT_EQ(image.width(), 600);
    EXPECT_EQ(image.height(), 800);
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height(); y += 8) {
        for (int x = 0; x < image.width(); x += 8) {
            const petal::Color4B c = image.pixelAt(x, y);
            colours.insert(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
        }
    }
    EXPECT_GT(colours.size(), 50u) << "the window shows no picture";
    // The settings the launch writes are in the data directory the runner was given.
    EXPECT_TRUE(std::filesystem::exists(scratch / "data/UserDefault.xml"));
}

}  // namespace
}  // namespace runner::test
