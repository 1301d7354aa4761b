// The runner's edges, through the real program: outputs that cannot be written, directories that
// are missing or hold no pack, option values it must not guess at, and a damaged pack, each with
// a clear message and the documented exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "runner/runner_test_support.h"
#include "support/zip_writer.h"

namespace runner::test {
namespace {

// Runs the real program as a child process and judges it from outside, by its exit status, its
// error output, its trace and the files it leaves behind. Each test first prepares directories,
// files or a script in scratch_, then starts the runner, then reads the results back. gtest builds
// a new fixture for each test, so scratch_ is not shared between them, but cases looped inside one
// test do share it and must not depend on what an earlier case left.
class RunnerEdgesTest : public ::testing::Test {
  protected:
    std::string dataDir() const { return scratch_ / "data"; }
    std::string packCopy() const { return scratch_ / "pack"; }

    ScratchDir scratch_;
};

TEST_F(RunnerEdgesTest, BadDirectoriesAndValuesExitTwoAndOutputsThatFailExitThree) {
    // "empty" exists without a manifest, while "missing" is named below but not created, so the
    // two cases reach different messages.
    std::filesystem::create_directories(scratch_ / "empty");
    writeFile(scratch_ / "a-file", "x");
    // This archive is well formed, so its case fails on the absent manifest, whereas a-file fails
    // earlier, as something that is no zip at all.
    writeFile(scratch_ / "no-pack.zip",
              petal::test::makeZip({{.name = "assets/a.png", .data = "a"}}));
    // A named pipe exists and has a name like a file but is not a regular one, and opening it for
    // writing can block until a reader comes.
    ASSERT_EQ(::mkfifo((scratch_ / "pipe").c_str(), 0600), 0);
    // args starts with the option under test and its value; the loop reads both front() and
    // args[1], so a case needs at least two entries.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 goes with rejected option values, 3 with outputs that fail. The three --quit-after
    // values are ones strtod would accept (0x10 as 16, 1e1 as 10, inf as infinity), so they show
    // that the parser is stricter. /dev/full can be opened but refuses written data, which is why
    // that error appears at the flush.
    const Case cases[] = {
        {{"--assets", scratch_ / "empty"}, 2, "holds no asset pack (no asset_manifest.txt)"},
        {{"--assets", scratch_ / "missing"}, 2, "--assets: no such directory"},
        {{"--assets", scratch_ / "a-file"}, 2, "a-file is not a zip archive that can be read"},
        {{"--assets", scratch_ / "no-pack.zip"}, 2, "holds no asset pack (no asset_manifest.txt)"},
        {{"--data", scratch_ / "a-file/data"}, 2, "--data: cannot use"},
        {{"--quit-after", "0x10"}, 2, "--quit-after: expected seconds 0..86400 as a plain decimal"},
        {{"--quit-after", "inf"}, 2, "--quit-after: expected seconds 0..86400 as a plain decimal"},
        {{"--quit-after", "1e1"}, 2, "--quit-after: expected seconds 0..86400 as a plain decimal"},
        {{"--screenshot", "-"}, 2, "--screenshot: expected a PNG file name"},
        {{"--trace", "/dev/full", "--quit-after", "0.1"}, 3, "trace /dev/full: flush failed"},
        {{"--screenshot", scratch_ / "pipe", "--quit-after", "0.1"}, 3, "is not a regular file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {kProgram, "--headless"};
        // A default is added only when the case does not set that option itself, so no option is
        // given twice: the "inf" case gets both defaults, the a-file/data case only --assets.
        if (c.args.front() != "--assets") {
            argv.insert(argv.end(), {"--assets", kAssets});
        }
        if (c.args.front() != "--data") {
            argv.insert(argv.end(), {"--data", dataDir()});
        }
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        const ProcessResult run = runProcess(argv, scratch_);
        EXPECT_EQ(run.status, c.status) << run.printed();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.printed();
        EXPECT_FALSE(std::filesystem::exists(scratch_ / "-")) << "no file named '-'";
        // Checked after each case: a screenshot renamed over its target would turn the pipe into a
        // regular file.
        EXPECT_TRUE(std::filesystem::is_fifo(scratch_ / "pipe")) << "never replaced";
    }
}

// A reader that goes away must not kill the runner silently with SIGPIPE.
TEST_F(RunnerEdgesTest, ATraceIntoAClosedPipeSaysSoAndExitsThree) {
    // true exits without reading, which closes the pipe's reading end. Without pipefail the
    // pipeline would return the status of true, 0, and hide the runner's own.
    const std::string command = "set -o pipefail; '" + kProgram + "' --headless --assets '" +
                                kAssets + "' --data '" + dataDir() +
                                "' --trace - --quit-after 2 | true";
    // bash is named outright because pipefail is not found in every plain sh.
    const ProcessResult run = runProcess({"/bin/bash", "-c", command}, scratch_);
    // Death by SIGPIPE would show here as 141 (128 + 13), so 3 means the runner lived to report
    // the failed write.
    EXPECT_EQ(run.status, 3) << run.printed();
    EXPECT_NE(run.err.find("trace to standard output: "), std::string::npos) << run.printed();
    EXPECT_NE(run.err.find("Broken pipe"), std::string::npos) << run.printed();
}

// A pack that lost its play picture and has a damaged and an empty one still starts: the damage is
// named in one line, and the checkerboard in the play picture's place still takes the tap to home.
TEST_F(RunnerEdgesTest, ADamagedPackIsNamedAtStartAndTheSplashStillLeadsHome) {
    // The damage is done to a copy because the other tests read kAssets itself; recursive brings
    // the subdirectories along.
    std::filesystem::copy(kAssets, packCopy(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(packCopy() + "/play_portrait.png");
    writeFile(packCopy() + "/French_art.png", "not a picture");
    writeFile(packCopy() + "/Dutch_art.png", "");
    // Arrival on the home screen is checked by the script's last line; the assertions below look
    // at the exit status and the log.
    writeFile(scratch_ / "play.txt",
              "expect scene SplashActivity\ntap 398 177\nwait 1\nexpect scene HomeScreen\n");
    const std::string trace = scratch_ / "trace.jsonl";
    const ProcessResult run =
        runProcess({kProgram, "--headless", "--assets", packCopy(), "--data", dataDir(), "--script",
                    scratch_ / "play.txt", "--trace", trace},
                   scratch_);
    EXPECT_EQ(run.status, 0) << run.printed();
    const std::vector<std::string> lines = readLines(trace);
    const std::vector<std::string> pack = linesWith(lines, {R"("tag":"nailart.pack")"});
    // One line for all three files, each with its own reason: missing, not a PNG, empty.
    ASSERT_EQ(pack.size(), 1u) << run.printed();
    EXPECT_NE(pack[0].find("3 of its files are missing or damaged"), std::string::npos) << pack[0];
    EXPECT_NE(pack[0].find("play_portrait.png (missing)"), std::string::npos) << pack[0];
    EXPECT_NE(pack[0].find("French_art.png (not a PNG file)"), std::string::npos) << pack[0];
    EXPECT_NE(pack[0].find("Dutch_art.png (empty)"), std::string::npos) << pack[0];
    EXPECT_EQ(linesWith(lines, {"play_portrait.png: no such image file", "checkerboard"}).size(),
              1u)
        << "logged once";
}

// A settings file damaged before a start is set aside once at that start, with its warnings once:
// the start opens the store once, and a relaunch reads the file the first launch wrote back.
TEST_F(RunnerEdgesTest, ADamagedSettingsFileIsSetAsideOnceAtStart) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> warnings;  // the lines, one part of each
        std::string kept;                   // an entry the file keeps, empty: none
    };
    // The first text breaks off inside a tag, so nothing can be kept. The second is well formed
    // with one bad int value, so only that entry is dropped and the boolean survives.
    const Case cases[] = {
        {"not XML", "<map><int name=", {"(not XML: line 1: "}, ""},
        {"a bad entry",
         "<map><int name=\"PlayareaHighScore\" value=\"x\" />"
         "<boolean name=\"BicycleHelp\" value=\"true\" /></map>",
         {"dropped an entry (line 1: bad value 'x' for int key 'PlayareaHighScore')",
          "kept 1 good entries; the original is kept as"},
         "<boolean name=\"BicycleHelp\" value=\"true\" />"},
    };
    const std::string file = dataDir() + "/UserDefault.xml";
    // The relaunch happens within the same process, so a second reading of a still damaged file
    // would repeat the warnings.
    writeFile(scratch_ / "play.txt", "wait 2 frames\nrelaunch\nwait 2 frames\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use one data directory; a damaged-1 left by the first would upset the list of
        // set-aside files in the second.
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        writeFile(file, c.content);
        const std::string trace = scratch_ / "trace.jsonl";
        const ProcessResult run =
            runProcess({kProgram, "--headless", "--assets", kAssets, "--data", dataDir(),
                        "--script", scratch_ / "play.txt", "--trace", trace},
                       scratch_);
        ASSERT_EQ(run.status, 0) << run.printed();
        const std::vector<std::string> lines = readLines(trace);
        EXPECT_EQ(linesWith(lines, {R"("ev":"launch")"}).size(), 2u);
        // The total must match too, one line for the first case and two for the second, so an
        // extra settings message fails even if the expected ones are there.
        EXPECT_EQ(linesWith(lines, {R"("tag":"petal.settings")"}).size(), c.warnings.size())
            << run.printed();
        for (const std::string& warning : c.warnings) {
            EXPECT_EQ(
                linesWith(lines, {R"("level":"warning","tag":"petal.settings")", warning}).size(),
                1u)
                << warning << "\n"
                << run.printed();
        }
        // Collected by prefix, so a second set-aside file under another number would lengthen the
        // list and fail the comparison.
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
            if (entry.path().filename().string().starts_with("UserDefault.xml.damaged")) {
                aside.push_back(entry.path().filename());
            }
        }
        EXPECT_EQ(aside, std::vector<std::string>{"UserDefault.xml.damaged-1"});
        // The set-aside file holds the damaged text unchanged, including the entry that was
        // dropped from the live file.
        EXPECT_EQ(readFile(file + ".damaged-1"), c.content);
        if (!c.kept.empty()) {
            EXPECT_NE(readFile(file).find(c.kept), std::string::npos) << readFile(file);
        }
    }
}

}  // namespace
}  // namespace runner::test
