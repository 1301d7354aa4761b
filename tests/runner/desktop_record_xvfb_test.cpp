// The desktop window on a virtual X display, played with xdotool clicks and keys: a recording
// made there replays headless to the same trace and last frame; a window resized to landscape
// keeps the game's shape between bars, with taps landing on the buttons drawn and taps on the
// bars ignored; and a share names its copy in a notice across the window. Skipped when Xvfb or
// xdotool is missing.
//
// The test waits on the game, not on the wall clock: the trace is written out at each change
// of screen, and a tap the game is not ready for yet (the home screen takes touches only after
// its title has come in) is simply tapped again; every tap is recorded either way.
//
// As in desktop_xvfb_test.cpp, the window's run is not leak-checked (Mesa's X11 EGL driver).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "petal/png_codec.h"
#include "runner/runner_test_support.h"

namespace runner::test {
namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kWindowTitle = "Frosty Nail Art";
constexpr int kLimitSeconds = 30;

// A program left running in the background, killed if it is still running at the end.
class Background {
  public:
    Background(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& outPath, const std::string& errPath)
        : pid_(spawnProcess(argv, environment, "/dev/null", outPath, errPath)) {}
    // Asked to stop first, so that Xvfb removes its lock file and socket.
    ~Background() {
        if (pid_ == 0) {
            return;
        }
        const pid_t pid = pid_;
        kill(pid, SIGTERM);
        if (!wait(3)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    bool started() const { return pid_ != 0; }
    /// The exit status once it ends within `seconds`; nothing when it is still running.
    std::optional<int> wait(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (pid_ != 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

  private:
    pid_t pid_ = 0;
};

// Polls `done` every 50 ms for up to `seconds`; true once it holds.
template <typename Done>
bool waitFor(double seconds, Done done) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

class DesktopRecordXvfbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kXvfb) || !std::filesystem::exists(kXdotool)) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)";
        }
        // Xvfb picks a free display itself and writes its number out.
        xvfb_.emplace(std::vector<std::string>{kXvfb, "-displayfd", "1", "-nolisten", "tcp",
                                               "-screen", "0", "1280x1024x24"},
                      std::vector<std::string>{}, scratch_ / "xvfb.out", scratch_ / "xvfb.err");
        ASSERT_TRUE(xvfb_->started());
        ASSERT_TRUE(waitFor(10, [&] { return readFile(scratch_ / "xvfb.out").ends_with("\n"); }))
            << readFile(scratch_ / "xvfb.err");
        std::string number = readFile(scratch_ / "xvfb.out");
        number.pop_back();
        display_ = "DISPLAY=:" + number;
    }

    // Starts the window with a recording, a trace and a last-frame picture.
    void startWindow() {
        window_.emplace(
            std::vector<std::string>{kProgram, "--assets", kAssets, "--data", scratch_ / "data",
                                     "--pictures", scratch_ / "pictures", "--record", recording(),
                                     "--trace", trace(), "--screenshot", shot(), "--seed", "3"},
            std::vector<std::string>{
                display_, "SDL_AUDIODRIVER=dummy",
                "DBUS_SESSION_BUS_ADDRESS=disabled:", asanOptionsWith("detect_leaks=0")},
            scratch_ / "window.out", scratch_ / "window.err");
        ASSERT_TRUE(window_->started());
        const ProcessResult found =
            xdotool({"search", "--sync", "--onlyvisible", "--name", kWindowTitle});
        ASSERT_EQ(found.status, 0) << found.printed() << readFile(scratch_ / "window.err");
        windowId_ = found.out.substr(0, found.out.find('\n'));
    }

    ProcessResult xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), kXdotool);
        return runProcess(args, tools_, {}, 15, {display_});
    }
    void click(int x, int y) {
        xdotool({"mousemove", "--window", windowId_, std::to_string(x), std::to_string(y), "click",
                 "1"});
    }
    void key(const char* name) { xdotool({"key", "--window", windowId_, name}); }

    // How often the trace has shown screen `name` so far.
    size_t visits(const std::string& name) const {
        return linesWith(readLines(trace()), {R"("ev":"scene","class":")" + name + "\""}).size();
    }
    // Clicks (x, y) every half second until the game shows `screen` (a further visit to it).
    bool clickUntil(int x, int y, const std::string& screen, double seconds = 15) {
        const size_t before = visits(screen);
        return waitFor(seconds, [&] {
            if (visits(screen) > before) {
                return true;
            }
            click(x, y);
            std::this_thread::sleep_for(std::chrono::milliseconds(450));
            return visits(screen) > before;
        });
    }
    // The back key on the home screen: the game finishes and the window closes.
    void quitFromHome() {
        key("Escape");
        const std::optional<int> status = window_->wait(10);
        ASSERT_TRUE(status) << "the window did not close";
        ASSERT_EQ(*status, 0) << readFile(scratch_ / "window.err");
    }
    // Replays the recording headless and compares it with the window's session.
    void expectTheReplayMatches() {
        const std::string replayTrace = scratch_ / "replay.jsonl";
        const std::string replayShot = scratch_ / "replay.png";
        const ProcessResult replay = runProcess(
            {kProgram, "--headless", "--assets", kAssets, "--data", scratch_ / "replay-data",
             "--script", recording(), "--trace", replayTrace, "--screenshot", replayShot},
            tools_, {}, kLimitSeconds);
        ASSERT_EQ(replay.status, 0) << replay.printed();
        EXPECT_EQ(sessionLines(replayTrace, scratch_ / "replay-data"),
                  sessionLines(trace(), scratch_ / "data"));
        const petal::Image window = petal::loadPngFile(shot());
        ASSERT_FALSE(window.isEmpty());
        EXPECT_TRUE(window == petal::loadPngFile(replayShot))
            << "the replay's last frame differs from the window's";
    }

    std::string recording() const { return scratch_ / "recording.txt"; }
    std::string trace() const { return scratch_ / "window.jsonl"; }
    std::string shot() const { return scratch_ / "window.png"; }

    ScratchDir scratch_;
    ScratchDir tools_;  // the helper processes' own output
    std::optional<Background> xvfb_;
    std::optional<Background> window_;
    std::string display_;
    std::string windowId_;
};

// The 600 x 800 window shows the design area at 0.78125 pixels a unit, y down: the splash
// screen's play picture (design 398, 177) is at (311, 662); the home screen's Play button
// (217, 527) at (170, 388).
TEST_F(DesktopRecordXvfbTest, ClicksRecordedInTheWindowReplayHeadless) {
    ASSERT_NO_FATAL_FAILURE(startWindow());
    ASSERT_TRUE(clickUntil(311, 662, "HomeScreen")) << readFile(scratch_ / "window.err");
    ASSERT_TRUE(clickUntil(170, 388, "Phase1"));
    const size_t homes = visits("HomeScreen");
    key("Escape");  // back from the design screen to the home screen
    ASSERT_TRUE(waitFor(10, [&] { return visits("HomeScreen") > homes; }));
    ASSERT_NO_FATAL_FAILURE(quitFromHome());

    const std::vector<std::string> lines = readLines(recording());
    EXPECT_EQ(linesWith(lines, {"# frame: 600x800"}).size(), 1u);
    EXPECT_GE(linesWith(lines, {"down 398.08 176.64"}).size(), 1u);
    EXPECT_EQ(linesWith(lines, {"back"}).size(), 2u);
    ASSERT_NO_FATAL_FAILURE(expectTheReplayMatches());
}

// Resized to 1200 x 800, the window shows the game 600 x 800 between two bars 300 wide: the
// play picture is drawn from x 509 to 712. A click at x 460 is on the game but beside the
// picture (a window stretched across would have put it on the picture); one at x 150 is on a
// bar; one at x 611 is on the picture. Then a window of 450 x 600 shows the game 450 x 600,
// and the replay follows that change of size too.
TEST_F(DesktopRecordXvfbTest, ALandscapeWindowKeepsTapsOnTheButtonsDrawn) {
    ASSERT_NO_FATAL_FAILURE(startWindow());
    xdotool({"windowmove", windowId_, "0", "0"});  // all of it on the 1280 x 1024 screen
    xdotool({"windowsize", windowId_, "1200", "800"});
    ASSERT_TRUE(waitFor(10, [&] {
        return xdotool({"getwindowgeometry", windowId_}).out.find("Geometry: 1200x800") !=
               std::string::npos;
    }));
    // The window's own resize: on a loaded machine the game may take well over a few hundred
    // milliseconds to take the new size, and a click before that lands on the old layout.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    click(460, 662);
    click(150, 662);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(visits("HomeScreen"), 0u) << "a tap beside the play picture started the game";
    ASSERT_TRUE(clickUntil(611, 662, "HomeScreen"));

    // The bars are black and the game between them is drawn.
    const std::string grab = scratch_ / "grab.png";
    const ProcessResult shown = runProcess(
        {"/bin/sh", "-c", "xwd -silent -id " + windowId_ + " | /usr/bin/convert xwd:- " + grab},
        tools_, {}, 15, {display_});
    if (shown.status == 0) {
        const petal::Image image = petal::loadPngFile(grab);
        ASSERT_EQ(image.width(), 1200);
        for (const int x : {0, 150, 299, 900, 1050, 1199}) {
            const petal::Color4B c = image.pixelAt(x, 400);
            EXPECT_EQ(c.r + c.g + c.b, 0) << "the bar at x " << x << " is not black";
        }
        const petal::Color4B middle = image.pixelAt(600, 400);
        EXPECT_GT(middle.r + middle.g + middle.b, 0) << "nothing is drawn between the bars";
    }
    // Smaller again: the game's frame follows, and the recording says so.
    xdotool({"windowsize", windowId_, "450", "600"});
    ASSERT_TRUE(waitFor(10, [&] {
        return xdotool({"getwindowgeometry", windowId_}).out.find("Geometry: 450x600") !=
               std::string::npos;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_NO_FATAL_FAILURE(quitFromHome());
    EXPECT_EQ(linesWith(readLines(recording()), {"frame 450x600"}).size(), 1u);
    EXPECT_EQ(petal::loadPngFile(shot()).width(), 450);

    // The game got the click beside the picture and those on it, not the one on the bar.
    const std::vector<std::string> downs = linesWith(readLines(recording()), {"down "});
    ASSERT_GE(downs.size(), 2u);
    // (800 - 662) / 0.78125 = 176.64 up; x (460 - 300) / 0.78125 = 204.8 and 398.08.
    EXPECT_TRUE(downs[0].starts_with("down 204.8 176.64")) << downs[0];
    for (size_t i = 1; i < downs.size(); ++i) {
        EXPECT_TRUE(downs[i].starts_with("down 398.08 176.64")) << downs[i];
    }
    ASSERT_NO_FATAL_FAILURE(expectTheReplayMatches());
}

// The settings panel's share (gear at design (90, 120), share at (320, 120): window (70, 706) and
// (250, 706)) copies the picture into the pictures folder, and a notice naming the copy lies
// across the top of the window: the last frame, taken at once, shows its dark band there. Shares
// tried before the home screen takes touches, or while the gear's panel was closing, are simply
// tried again.
TEST_F(DesktopRecordXvfbTest, AShareNamesTheCopyInANoticeAcrossTheWindow) {
    ASSERT_NO_FATAL_FAILURE(startWindow());
    ASSERT_TRUE(clickUntil(311, 662, "HomeScreen")) << readFile(scratch_ / "window.err");
    const auto copies = [&] {
        std::error_code error;
        return std::filesystem::exists(scratch_ / "pictures", error) &&
               !std::filesystem::is_empty(scratch_ / "pictures", error);
    };
    ASSERT_TRUE(waitFor(40, [&] {
        click(70, 706);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        click(250, 706);
        return waitFor(1.5, copies);
    })) << readFile(scratch_ / "window.err");
    ASSERT_NO_FATAL_FAILURE(quitFromHome());

    const std::string copy =
        std::filesystem::directory_iterator(scratch_ / "pictures")->path().filename();
    EXPECT_TRUE(copy.starts_with("nailart-")) << copy;
    EXPECT_EQ(linesWith(readLines(trace()), {R"("ev":"messagebox","title":"Picture saved")", copy})
                  .size(),
              1u);
    const petal::Image window = petal::loadPngFile(shot());
    ASSERT_EQ(window.width(), 600);
    const petal::Color4B band = window.pixelAt(300, 60);
    EXPECT_LT(band.r + band.g + band.b, 250) << "no notice across the top";
    // Lower down, the notice would darken the whole row; one point of it may fall on a button's
    // dark outline, so the row's brightest point is taken.
    int brightest = 0;
    for (const int x : {60, 180, 300, 420, 540}) {
        const petal::Color4B below = window.pixelAt(x, 600);
        brightest = std::max(brightest, below.r + below.g + below.b);
    }
    EXPECT_GT(brightest, 400) << "the notice covers more than the top";
}

}  // namespace
}  // namespace runner::test
