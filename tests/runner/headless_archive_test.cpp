// The headless runner playing the asset pack straight from its zip archive (--assets FILE.zip,
// the build's assets.zip): the same screens as from the folder, and damage inside the archive
// handled as damage of the folder is.
#include <gtest/gtest.h>

#include <filesystem>

#include "petal/png_codec.h"
#include "petal/zip_archive.h"
#include "runner/runner_test_support.h"

namespace runner::test {
namespace {

const std::string kArchive = NAILART_TEST_ARCHIVE;

// Splash, home, the first design screen and a nail, with a picture of each.
constexpr const char* kDesignWalk = R"(expect scene SplashActivity
shot splash.png
tap 398 177
wait 6
expect scene HomeScreen
shot home.png
tap 217 527
wait 2
expect scene Phase1
shot design.png
tap 532 750
wait 2
expect scene Phase2
shot nail.png
)";

class HeadlessArchiveTest : public ::testing::Test {
  protected:
    // Plays `script` from the pack at `assets` into its own shots folder and trace.
    ProcessResult play(const std::string& assets, const std::string& run,
                       const std::string& script) {
        writeFile(scratch_ / (run + ".txt"), script);
        return runProcess({kProgram, "--headless", "--assets", assets, "--data",
                           scratch_ / (run + "-data"), "--script", scratch_ / (run + ".txt"),
                           "--trace", trace(run), "--shots", scratch_ / run, "--frame", "384x512"},
                          scratch_);
    }
    std::string trace(const std::string& run) const { return scratch_ / (run + ".jsonl"); }
    std::string shot(const std::string& run, const std::string& name) const {
        return scratch_ / (run + "/" + name);
    }

    ScratchDir scratch_;
};

TEST_F(HeadlessArchiveTest, TheArchivePlaysTheSameScreensAsTheFolder) {
    const ProcessResult fromArchive = play(kArchive, "archive", kDesignWalk);
    ASSERT_EQ(fromArchive.status, 0) << fromArchive.printed();
    const ProcessResult fromFolder = play(kAssets, "folder", kDesignWalk);
    ASSERT_EQ(fromFolder.status, 0) << fromFolder.printed();
    for (const char* name : {"splash.png", "home.png", "design.png", "nail.png"}) {
        SCOPED_TRACE(name);
        const petal::Image archived = petal::loadPngFile(shot("archive", name));
        ASSERT_FALSE(archived.isEmpty());
        EXPECT_TRUE(archived == petal::loadPngFile(shot("folder", name)));
    }
    const std::vector<std::string> lines = readLines(trace("archive"));
    EXPECT_TRUE(linesWith(lines, {R"("level":"warning")"}).empty())
        << linesWith(lines, {R"("level":"warning")"}).front();
    // The sounds were asked for by the names the folder has.
    EXPECT_FALSE(linesWith(lines, {R"("op":"playMusic","file":"BG.ogg")"}).empty());
}

// A picture whose bytes were damaged inside the archive passes the start-up check (which reads
// only its signature) and is refused when it is loaded, for its CRC-32; the checkerboard in its
// place still takes the tap to the home screen.
TEST_F(HeadlessArchiveTest, ADamagedEntryIsRefusedAndTheGameGoesOn) {
    const std::string damaged = scratch_ / "damaged.zip";
    std::filesystem::copy_file(kArchive, damaged);
    const auto archive = petal::ZipArchive::openFile(kArchive);
    ASSERT_NE(archive, nullptr);
    const petal::ZipEntry* entry = archive->find("assets/play_portrait.png");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->method, 0) << "pictures are stored";
    std::string bytes = readFile(damaged);
    bytes[entry->dataOffset + entry->size / 2] ^= 0x55;
    writeFile(damaged, bytes);

    const ProcessResult run = play(damaged, "damaged",
                                   "expect scene SplashActivity\ntap 398 177\nwait 1\n"
                                   "expect scene HomeScreen\n");
    EXPECT_EQ(run.status, 0) << run.printed();
    const std::vector<std::string> lines = readLines(trace("damaged"));
    EXPECT_TRUE(linesWith(lines, {R"("tag":"nailart.pack")"}).empty());
    EXPECT_EQ(linesWith(lines, {"petal.zip", "play_portrait.png", "CRC-32"}).size(), 1u);
    EXPECT_EQ(linesWith(lines, {"play_portrait.png", "checkerboard"}).size(), 1u);
}

}  // namespace
}  // namespace runner::test
