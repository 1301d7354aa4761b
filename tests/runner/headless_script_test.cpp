// The headless runner played through scripts, as a subprocess: its trace, its exit statuses,
// its screenshots and its handling of bad scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ScreenList.h"
#include "petal/png_codec.h"
#include "runner/runner_test_support.h"

namespace runner::test {
namespace {

class HeadlessScriptTest : public ::testing::Test {
  protected:
    // Runs the headless runner on `script` with a fresh data directory, a trace and a shots
    // folder, plus `extra` options.
    ProcessResult play(const std::string& script, std::vector<std::string> extra = {}) {
        writeFile(scriptPath(), script);
        std::filesystem::remove(tracePath());
        std::vector<std::string> argv = {
            kProgram,     "--headless", "--assets",  kAssets,   "--data",   dataDir(), "--script",
            scriptPath(), "--trace",    tracePath(), "--shots", shotsDir(), "--frame", "384x512"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return runProcess(argv, scratch_);
    }
    std::vector<std::string> trace() const { return readLines(tracePath()); }

    std::string scriptPath() const { return scratch_ / "play.txt"; }
    std::string tracePath() const { return scratch_ / "trace.jsonl"; }
    std::string dataDir() const { return scratch_ / "data"; }
    std::string shotsDir() const { return scratch_ / "shots"; }

    ScratchDir scratch_;
};

// Splash -> home by a tap on the play picture; host callbacks; the back key on home finishing
// the app. Every line the trace promises shows up, in order, stamped with the fixed clock.
TEST_F(HeadlessScriptTest, ScriptDrivesTheGameAndTheTraceShowsIt) {
    const ProcessResult run = play(R"(# from the splash screen to the home screen
expect scene SplashActivity
shot splash.png
tap 398 177          # the play picture
wait 1
expect scene HomeScreen
host ScaleMyView 89
host isAdColonyAdAvailable
host saveShareCallback
back
)");
    ASSERT_EQ(run.status, 0) << run.printed();
    const std::vector<std::string> lines = trace();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with("{\"t\":") && line.ends_with("}")) << line;
        EXPECT_NE(line.find(",\"ev\":\""), std::string::npos) << line;
    }

    const int launch = indexOf(lines, {R"("ev":"launch")"});
    const int splash = indexOf(lines, {R"("t":0,"ev":"scene","class":"SplashActivity")"});
    const int hide = indexOf(lines, {R"("ev":"host")", R"("method":"hideMore")",
                                     R"("signature":"()Lorg/nailstudio/host/StudioActivity;")"});
    const int ratio = indexOf(lines, {R"("ev":"store","key":"Scale_Ratio","type":"float")"});
    const int settings = indexOf(lines, {R"("ev":"file","path":"UserDefault.xml")"});
    const int music =
        indexOf(lines, {R"("ev":"audio","op":"playMusic","file":"BG.ogg")", R"("loop":true)"});
    const int volume = indexOf(lines, {R"("op":"setMusicVolume","volume":10)"});
    const int home = indexOf(lines, {R"("ev":"scene","class":"HomeScreen")"});
    const int box = indexOf(lines, {R"("ev":"messagebox","title":"AdColony ad Available")"});
    const int shared = indexOf(lines, {R"("ev":"log")", R"("text":"Sharing Done")"});
    const int back = indexOf(lines, {R"("method":"getInstance")"});
    for (const int index :
         {launch, splash, hide, ratio, settings, music, volume, home, box, shared, back}) {
        EXPECT_GE(index, 0);
    }
    EXPECT_LT(launch, splash);
    EXPECT_LT(splash, music);
    EXPECT_LT(music, volume);
    EXPECT_LT(volume, home);
    EXPECT_LT(home, box);
    EXPECT_LT(box, shared);
    EXPECT_LT(shared, back);

    // The tap spans two frames after the first drawn one: the music starts on frame 3.
    EXPECT_NE(lines[static_cast<size_t>(music)].find(R"("t":0.05,)"), std::string::npos)
        << lines[static_cast<size_t>(music)];
    // Banner room 89 -> 0.91 of the height, stored by the game.
    EXPECT_FALSE(linesWith(lines, {R"("key":"Scale_Ratio")", R"("value":"0.9)"}).empty());
    EXPECT_FALSE(linesWith(lines, {R"("ev":"script","line":4,"command":"tap 398 177")"}).empty());

    const petal::Image shot = petal::loadPngFile(shotsDir() + "/splash.png");
    EXPECT_EQ(shot.width(), 384);
    EXPECT_EQ(shot.height(), 512);
    EXPECT_NE(shot.pixelAt(10, 10), shot.pixelAt(192, 420)) << "the splash picture is not drawn";
    EXPECT_NE(run.err.find("back key on HomeScreen"), std::string::npos) << run.printed();
}

// The same script, seed and frame give the same trace, line for line.
TEST_F(HeadlessScriptTest, RunsAreRepeatable) {
    const std::string script = "tap 398 177\nwait 2\ndrag 100 100 600 900 5\nback\n";
    const ProcessResult firstRun = play(script, {"--seed", "7"});
    ASSERT_EQ(firstRun.status, 0) << firstRun.printed();
    const std::vector<std::string> first = trace();
    ASSERT_EQ(play(script, {"--seed", "7"}).status, 0);
    EXPECT_EQ(trace(), first);
}

// The back key on the splash screen finishes the app: status 0 and no later command runs,
// but an expect that could no longer be checked fails the run.
TEST_F(HeadlessScriptTest, BackOnTheSplashFinishesTheApp) {
    ProcessResult run = play("back\ntap 398 177\n");
    EXPECT_EQ(run.status, 0) << run.printed();
    EXPECT_TRUE(linesWith(trace(), {R"("class":"HomeScreen")"}).empty());

    run = play("back\nwait 1\nexpect scene SplashActivity\n");
    EXPECT_EQ(run.status, 1) << run.printed();
    EXPECT_NE(run.err.find("play.txt:3:"), std::string::npos) << run.printed();
    EXPECT_NE(run.err.find("the app finished at line 1"), std::string::npos) << run.printed();
}

// `open` jumps to a screen no path reaches yet; it shows the last saved picture.
TEST_F(HeadlessScriptTest, OpenReplacesTheScreen) {
    const ProcessResult run = play(
        "open GameCompliteScreen\nexpect scene GameCompliteScreen\n"
        "open HomeScreen\nexpect scene HomeScreen\n");
    ASSERT_EQ(run.status, 0) << run.printed();
    const std::vector<std::string> lines = trace();
    const int complete = indexOf(lines, {R"("ev":"scene","class":"GameCompliteScreen")"});
    const int home = indexOf(lines, {R"("ev":"scene","class":"HomeScreen")"});
    EXPECT_GE(complete, 0);
    EXPECT_GT(home, complete);
}

TEST_F(HeadlessScriptTest, FailedExpectExitsOneNamingTheLine) {
    ProcessResult run = play(
        "wait 0.5\n\n# still the splash\nexpect scene HomeScreen\n"
        "tap 398 177\n");
    EXPECT_EQ(run.status, 1) << run.printed();
    EXPECT_NE(run.err.find("play.txt:4: 'expect scene HomeScreen' failed: the screen is "
                           "SplashActivity"),
              std::string::npos)
        << run.printed();
    // Playing stopped at the failed expect: the tap after it never ran.
    EXPECT_TRUE(linesWith(trace(), {R"("line":5)"}).empty());

    // A layer expect looks through the screen's tree: the splash screen is itself a layer.
    run = play("expect layer SplashActivity\nexpect layer LanguageSelection\n");
    EXPECT_EQ(run.status, 1) << run.printed();
    EXPECT_NE(
        run.err.find("play.txt:2: 'expect layer LanguageSelection' failed: no such layer shown "
                     "on SplashActivity"),
        std::string::npos)
        << run.printed();
}

// `expect layer` holds only while the pop-up can be seen, `expect no layer` once it has closed
// (moved out of the window by its close button, or removed by the back key); an unlisted class
// fails both, so a misspelt pop-up never passes for closed.
TEST_F(HeadlessScriptTest, LayerExpectsFollowWhetherThePopUpIsShown) {
    const std::string opened =
        "tap 398 177\nwait 6\nexpect scene HomeScreen\n"
        "tap 275 253\nwait 1.5\n";  // the language pop-up; lines 1..5
    const struct {
        std::string then;
        int status;
        const char* message;
    } cases[] = {
        {"expect layer LanguageSelection\nexpect no layer MiniGame_LevelScreen\n"
         "tap 675 850\nwait 0.5\nexpect no layer LanguageSelection\nexpect layer HomeScreen\n",
         0, ""},
        {"back\nwait 0.5\nexpect no layer LanguageSelection\n", 0, ""},
        {"tap 675 850\nwait 0.5\nexpect layer LanguageSelection\n", 1,
         "play.txt:8: 'expect layer LanguageSelection' failed: no such layer shown on HomeScreen"},
        {"expect no layer LanguageSelection\n", 1,
         "play.txt:6: 'expect no layer LanguageSelection' failed: such a layer is shown on "
         "HomeScreen"},
        {"expect layer MiniGame_LevelScreen\n", 1,
         "play.txt:6: 'expect layer MiniGame_LevelScreen' failed: no such layer shown on "
         "HomeScreen"},
        {"expect no layer AddBox\n", 1,
         "play.txt:6: 'expect no layer AddBox' failed: AddBox is not in the screen list"},
        {"expect layer AddBox\n", 1,
         "play.txt:6: 'expect layer AddBox' failed: AddBox is not in the screen list"},
    };
    for (const auto& c : cases) {
        const ProcessResult run = play(opened + c.then);
        EXPECT_EQ(run.status, c.status) << c.then << run.printed();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.then << run.printed();
    }
}

// One list for every tool: --list-screens prints the game's list, and every screen on it
// opens by its name and is then the current screen; a pop-up cannot be opened that way.
TEST_F(HeadlessScriptTest, EveryListedScreenOpensByItsName) {
    const ProcessResult listed = runProcess({kProgram, "--list-screens"}, scratch_);
    ASSERT_EQ(listed.status, 0) << listed.printed();
    std::string expected;
    std::string script;
    std::vector<std::string> popups;
    for (const ScreenEntry& entry : gameScreens()) {
        const std::string name(entry.name);
        const bool screen = entry.kind == ScreenKind::Screen;
        expected += name + (screen ? " screen\n" : " popup\n");
        if (screen) {
            script += "open " + name + "\nexpect scene " + name + "\nexpect layer " + name + "\n";
        } else {
            popups.push_back(name);
        }
    }
    EXPECT_EQ(listed.out, expected);

    const ProcessResult run = play(script);
    ASSERT_EQ(run.status, 0) << script << run.printed();
    const std::vector<std::string> lines = trace();
    int from = 0;
    for (const ScreenEntry& entry : gameScreens()) {
        if (entry.kind == ScreenKind::Screen) {
            const int opened =
                indexOf(lines, {R"("command":"open )" + std::string(entry.name)}, from);
            const int scene = indexOf(
                lines, {R"("ev":"scene","class":")" + std::string(entry.name) + "\""}, opened);
            EXPECT_GT(opened, from - 1) << entry.name;
            EXPECT_GT(scene, opened) << entry.name << " is not traced after its open";
            from = std::max(scene, from);
        }
    }
    for (const std::string& name : popups) {
        const ProcessResult refused = play("open " + name + "\n");
        EXPECT_EQ(refused.status, 2) << name << refused.printed();
        EXPECT_NE(refused.err.find("open: no screen named '" + name + "'"), std::string::npos)
            << refused.printed();
    }
}

// A bad line stops the run before anything plays: status 2, the line number and why.
TEST_F(HeadlessScriptTest, BadScriptLineExitsTwoNamingTheLine) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 1\ntap 10\n", "play.txt:2: tap: expected 'tap X Y'"},
        {"wait 1\n\njump 3 4\n", "play.txt:3: unknown command 'jump'"},
        {"wait forever\n", "play.txt:1: wait: 'forever' is not a number"},
        {"wait 1\nhost Unknown\n", "play.txt:2: host: no callback named 'Unknown'"},
        {"host saveShareCallback now\n", "play.txt:1: host: saveShareCallback takes no argument"},
        {"shot ../outside.png\n", "play.txt:1: shot: '../outside.png' must be a bare file name"},
        {"expect screen HomeScreen\n", "play.txt:1: expect: expected 'expect scene CLASS'"},
        {"drag 0 0 10 10 0\n", "play.txt:1: drag: STEPS must be a whole number 1..1000"},
        {"tap nan 4\n", "play.txt:1: tap: 'nan' is not a number"},
    };
    for (const auto& c : cases) {
        const ProcessResult run = play(c.script);
        EXPECT_EQ(run.status, 2) << c.script << run.printed();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << run.printed();
        EXPECT_FALSE(std::filesystem::exists(tracePath()))
            << "nothing may run before the script is checked: " << c.script;
    }
}

TEST_F(HeadlessScriptTest, UnreadableScriptAndBadOptionsExitTwo) {
    ProcessResult run = runProcess({kProgram, "--headless", "--assets", kAssets, "--data",
                                    dataDir(), "--script", scratch_ / "missing.txt"},
                                   scratch_);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read the script"), std::string::npos) << run.printed();

    run = runProcess({kProgram, "--headless", "--frame", "0x10"}, scratch_);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--frame"), std::string::npos) << run.printed();

    // A shot needs a shots folder, and the check happens before anything runs.
    run = runProcess(
        {kProgram, "--headless", "--assets", kAssets, "--data", dataDir(), "--script", "-"},
        scratch_, "wait 1\nshot a.png\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("<stdin>:2: shot: needs --shots DIR"), std::string::npos)
        << run.printed();
}

// Missing host methods are skipped by the game (no host line), and the device language reaches
// the launch as the engine's language number (French is 4).
TEST_F(HeadlessScriptTest, HostMissingAndLanguageOptions) {
    const ProcessResult run =
        play("wait 0.1\n", {"--host-missing", "hideMore,sendScreen", "--lang", "fr"});
    ASSERT_EQ(run.status, 0) << run.printed();
    const std::vector<std::string> lines = trace();
    EXPECT_TRUE(linesWith(lines, {R"("method":"hideMore")"}).empty());
    EXPECT_FALSE(linesWith(lines, {R"("method":"call_multilang")", R"("args":["4"])"}).empty());
}

// Background and foreground go through the application: with sound on, the volumes drop to 0
// and come back to 10.
TEST_F(HeadlessScriptTest, BackgroundAndForegroundReachTheApplication) {
    const ProcessResult run = play("tap 398 177\nbackground\nwait 1\nforeground\nwait 0.1\n");
    ASSERT_EQ(run.status, 0) << run.printed();
    const std::vector<std::string> lines = trace();
    const int background = indexOf(lines, {R"("command":"background")"});
    const int silent = indexOf(lines, {R"("op":"setMusicVolume","volume":0)"}, background);
    const int foreground = indexOf(lines, {R"("command":"foreground")"}, silent);
    const int restored = indexOf(lines, {R"("op":"setMusicVolume","volume":10)"}, foreground);
    EXPECT_GE(background, 0);
    EXPECT_GT(silent, background);
    EXPECT_GT(foreground, silent);
    EXPECT_GT(restored, foreground);
}

}  // namespace
}  // namespace runner::test
