/*
 * Checks FileUtils and the atomic writer against real directories: which names resolve, what is
 * read, what is refused with a warning and what a write leaves on disk. The fixture fills a fresh
 * asset root and writable directory, and the tests reach them mostly through the shared FileUtils
 * object. The later tests deal with temporaries named "<target>.tmp-<pid>". Child processes that
 * are paused, killed or already gone play the live and the crashed writers, and a clean-up may
 * take just the files that no live writer holds. The write probe belongs to the whole process, so
 * the test that installs one takes it off again.
 */
#include "petal/file_utils.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "io/io_test_support.h"
#include "petal/atomic_write.h"

namespace petal {
namespace {

using test::LogCapture;
using test::PausedWriter;
using test::readFile;
using test::writeFile;

class FileUtilsTest : public test::SharedFilesTest {
  protected:
    void SetUp() override {
        SharedFilesTest::SetUp();
        std::filesystem::create_directories(assets() + "/sub");
        writeFile(assets() + "/a.txt", "alpha");
        writeFile(assets() + "/sub/b.txt", "beta");
        writeFile(writable() + "/saved.png", "picture");
        // Lies beside both directories, so "../outside.txt" leads to an existing file from either
        // of them and a refusal cannot pass for a missing file.
        writeFile(scratch_ / "outside.txt", "secret");
    }
    FileUtils& files() { return FileUtils::shared(); }
};

TEST_F(FileUtilsTest, FindsAndReadsNamesInsideTheRootAndWritableDirectory) {
    struct Case {
        std::string name;
        std::string content;
    };
    // The last two cases name the same file; writablePath() already ends in a slash, while
    // writable() does not. The path through "sub/.." is accepted because it resolves to a file
    // inside the asset root.
    const std::vector<Case> cases = {
        {"a.txt", "alpha"},
        {"sub/b.txt", "beta"},
        {"./sub//b.txt", "beta"},
        {assets() + "/sub/../a.txt", "alpha"},
        {writable() + "/saved.png", "picture"},
        {files().writablePath() + "saved.png", "picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(files().exists(c.name));
        EXPECT_FALSE(files().fullPathFor(c.name).empty());
        EXPECT_EQ(files().readText(c.name), c.content);
        const std::vector<uint8_t> bytes = files().readBytes(c.name);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content);
    }
    EXPECT_EQ(files().fullPathFor("sub/b.txt"), assets() + "/sub/b.txt");
}

TEST_F(FileUtilsTest, RefusesNamesThatLeaveTheirDirectory) {
    // Relative names that climb out, absolute paths elsewhere, absolute paths that begin in an
    // allowed directory and then leave it, and names that cannot be a file: the empty one and
    // "sub/" with its trailing slash.
    const std::vector<std::string> names = {
        "../outside.txt",
        "sub/../../outside.txt",
        "..",
        scratch_ / "outside.txt",
        assets() + "/../outside.txt",
        "/etc/passwd",
        "sub/",
        "",
        writable() + "/../outside.txt",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(files().exists(name));
        EXPECT_EQ(files().fullPathFor(name), "");
        EXPECT_TRUE(files().readBytes(name).empty());
        // Writing is tried with the same names, where a relative one starts from the writable
        // directory: "../outside.txt" would land on the file checked after the loop.
        EXPECT_FALSE(files().writeText(name, "overwritten"));
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.files", {"refusing"})) << log.dump();
    }
    // The return values alone would not show a write that went through and then reported failure.
    EXPECT_EQ(readFile(scratch_ / "outside.txt"), "secret");
}

TEST_F(FileUtilsTest, MissingFilesReadEmptyWithALogLine) {
    // The queries run first and must leave this log empty; the read after them is what adds the
    // warning.
    LogCapture log;
    EXPECT_FALSE(files().exists("nothing.png"));
    EXPECT_EQ(files().fullPathFor("nothing.png"), "");
    EXPECT_TRUE(log.lines().empty()) << "a query for a missing file must not log";
    EXPECT_TRUE(files().readBytes("nothing.png").empty());
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.files", {"cannot read", "nothing.png"}));
    EXPECT_FALSE(files().exists("sub"));  // a directory is not a file
}

// /proc gives its files a size of 0; what they hold is read all the same.
TEST_F(FileUtilsTest, ReadsAFileToItsEndWhateverSizeItReports) {
    // The link gives the /proc file a name inside the asset root; its own absolute path would be
    // refused.
    std::filesystem::create_symlink("/proc/self/status", assets() + "/status.txt");
    // The process id stands some lines below "Name:", so finding it shows that reading went on
    // past the start. /proc/self is the process that reads, hence getpid().
    const std::string pid = "\nPid:\t" + std::to_string(::getpid()) + "\n";
    const std::string text = files().readText("status.txt");
    // Searching backwards from position 0 can match just at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
    EXPECT_NE(text.find(pid), std::string::npos) << text;
    const std::vector<uint8_t> bytes = files().readBytes("status.txt");
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(pid), std::string::npos);
}

TEST_F(FileUtilsTest, ConfigurationChecksItsDirectories) {
    const std::string root = files().assetRoot();
    LogCapture log;
    // An asset root has to be an existing directory: a missing path and a regular file are both
    // turned down, and the former root stays.
    EXPECT_FALSE(files().setAssetRoot(scratch_ / "no-such-dir"));
    EXPECT_FALSE(files().setAssetRoot(assets() + "/a.txt"));
    EXPECT_EQ(files().assetRoot(), root);

    // Unlike the asset root, the writable directory is created when it is missing, parents
    // included.
    EXPECT_TRUE(files().setWritableDirectory(scratch_ / "deep/er/dir"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch_ / "deep/er/dir"));
    EXPECT_EQ(files().writablePath(), (scratch_ / "deep/er/dir") + "/");
    // a.txt is a regular file, so no directory can be made below it; the setting accepted before
    // stays in force.
    EXPECT_FALSE(files().setWritableDirectory(assets() + "/a.txt/x"));
    EXPECT_EQ(files().writablePath(), (scratch_ / "deep/er/dir") + "/");

    // A separate object with nothing configured, unlike the shared one: writes and reads fail with
    // a warning that names the missing setting.
    FileUtils unset;
    EXPECT_EQ(unset.writablePath(), "");
    EXPECT_FALSE(unset.writeText("x.txt", "x"));
    EXPECT_TRUE(unset.readText("a.txt").empty());
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.files", {"no writable directory"}));
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.files", {"no asset root"}));
}

TEST_F(FileUtilsTest, WritesReplaceAtomicallyAndTellTheObserver) {
    std::vector<std::string> seen;
    // The observer is told the full path, so the short and the long name used below both arrive as
    // the same string.
    files().setWriteObserver([&](const std::string& path) { seen.push_back(path); });

    EXPECT_TRUE(files().writeText("Image_Save.png", "first"));
    EXPECT_TRUE(files().writeText(files().writablePath() + "Image_Save.png", "second"));
    EXPECT_EQ(readFile(writable() + "/Image_Save.png"), "second");
    EXPECT_EQ(seen, (std::vector<std::string>{writable() + "/Image_Save.png",
                                              writable() + "/Image_Save.png"}));
    // The exact listing also proves that neither write left a temporary behind.
    EXPECT_EQ(test::listDir(writable()), (std::vector<std::string>{"Image_Save.png", "saved.png"}));

    // A failed write keeps the old file, leaves no temporary and tells nobody.
    LogCapture log;
    // A directory stands where the file should go, with a child in it, so no rename could quietly
    // replace it.
    std::filesystem::create_directories(writable() + "/busy/child");
    EXPECT_FALSE(files().writeText("busy", "never"));
    // A write does not create missing parent directories.
    EXPECT_FALSE(files().writeText("missing-dir/x.png", "never"));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(test::listDir(writable()),
              (std::vector<std::string>{"Image_Save.png", "busy", "saved.png"}));
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.files", {"busy", "not a regular file"}))
        << log.dump();

    EXPECT_TRUE(files().removeFile("Image_Save.png"));
    // Removing a file that is already gone reports failure, and so does a path outside the
    // writable directory, whose file must survive.
    EXPECT_FALSE(files().removeFile("Image_Save.png"));
    EXPECT_FALSE(files().removeFile(assets() + "/a.txt"));
    EXPECT_TRUE(std::filesystem::exists(assets() + "/a.txt"));
}

// A temporary is removed when no live writer holds it: a writer killed mid-write leaves one, and
// the number in its name may by now be the id of another running process (here: this test's own,
// and its parent's). What a live writer of another process is writing stays, whatever its name.
TEST_F(FileUtilsTest, StaleTemporariesAreThoseNoLiveWriterHolds) {
    const std::string target = writable() + "/UserDefault.xml";
    PausedWriter writer(target);
    ASSERT_TRUE(writer.started());
    const std::string live = writer.temporaryOf(target);
    ASSERT_TRUE(std::filesystem::exists(live));
    // Both ids belong to running processes, so a clean-up that merely asked whether the process
    // exists would keep these files for ever.
    const std::string reusedBySelf = target + ".tmp-" + std::to_string(::getpid());
    const std::string reusedByParent = target + ".tmp-" + std::to_string(::getppid());
    // Two names the clean-up must pass over: one whose suffix is not a number, and one that
    // belongs to another target.
    const std::string odd = target + ".tmp-abc";
    const std::string other = writable() + "/Other.xml.tmp-" + std::to_string(::getppid());
    for (const std::string& path : {reusedBySelf, reusedByParent, odd, other}) {
        writeFile(path, "partial");
    }
    // A temporary's name standing for a folder or a link is never followed or removed.
    const std::string folder = target + ".tmp-1";
    const std::string link = target + ".tmp-2";
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(writable() + "/saved.png", link);

    // The two are the files carrying this process's id and its parent's. The paused writer's file
    // is held, and the others are not temporaries of this target or not regular files.
    EXPECT_EQ(removeStaleTemporaries(target), 2);
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_FALSE(std::filesystem::exists(reusedBySelf));
    EXPECT_FALSE(std::filesystem::exists(reusedByParent));
    EXPECT_TRUE(std::filesystem::exists(odd));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Removing or truncating through the link would have damaged this file.
    EXPECT_EQ(readFile(writable() + "/saved.png"), "picture");

    writer.kill();  // as a crash would: the temporary stays, its lock goes
    ASSERT_TRUE(std::filesystem::exists(live));
    // Same call and same file as before; the one change is that its writer has died.
    EXPECT_EQ(removeStaleTemporaries(target), 1);
    EXPECT_FALSE(std::filesystem::exists(live));
}

// The clean-up of this process running while this process writes (a probe at every step after
// the temporary is made) leaves the write whole.
TEST_F(FileUtilsTest, ACleanUpDuringAWriteLeavesItWhole) {
    const std::string target = writable() + "/Image_Save.png";
    int cleanUps = 0;
    setAtomicWriteProbe([&](const std::string&, AtomicWriteStep step) {
        // At Create the temporary is not made yet, and at Done the write is over, so a clean-up
        // would have nothing to threaten.
        if (step != AtomicWriteStep::Create && step != AtomicWriteStep::Done) {
            cleanUps += removeStaleTemporariesIn(writable());
        }
    });
    const std::vector<uint8_t> bytes = {'n', 'e', 'w'};
    EXPECT_TRUE(writeFileAtomic(target, bytes));
    // The probe holds a reference to the local counter and would run in later writes, so it has to
    // go before the test ends.
    setAtomicWriteProbe({});
    // Counts removed files, so 0 means that a temporary is respected even when the clean-up runs
    // in the very process that is writing it.
    EXPECT_EQ(cleanUps, 0);
    EXPECT_EQ(readFile(target), "new");
}

// A picture write killed in an earlier run must not leave its temporary for ever: setting the
// writable directory at start-up clears those of every file that no live writer holds.
TEST_F(FileUtilsTest, SettingTheWritableDirectoryClearsEveryStaleTemporary) {
    // A child that exits at once and is then waited for yields a process id that has just been
    // given up. _exit() keeps the child from running the test program's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    // After a failed fork the value is -1, and waitpid() would take that to mean any child.
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string reused = std::to_string(::getppid());
    const std::string directory = writable() + "/earlier-run";
    std::filesystem::create_directories(directory);
    PausedWriter writer(directory + "/Nail_Painted1.png");
    ASSERT_TRUE(writer.started());
    // Passing the bare file name gives the bare name of the temporary, which is the form listDir()
    // returns.
    const std::string held = writer.temporaryOf("Nail_Painted1.png");
    // The first four are leftovers that must go, one of them bearing the id of a living process.
    // The last three must stay: a finished picture, a name with no number after ".tmp-", and a
    // suffix with no file name in front of it.
    for (const std::string& name :
         {"Image_Save.png.tmp-" + dead, "Nail_Painted3.png.tmp-" + dead,
          "UserDefault.xml.tmp-" + dead, "Image_Save.png.tmp-" + reused,
          std::string("Image_Save.png"), std::string("notes.tmp-x"), ".tmp-" + dead}) {
        writeFile(directory + "/" + name, "partial");
    }
    LogCapture log;
    ASSERT_TRUE(files().setWritableDirectory(directory));
    // The listing is sorted by byte value, so the dot comes first and capitals precede small
    // letters.
    EXPECT_EQ(test::listDir(directory),
              (std::vector<std::string>{".tmp-" + dead, "Image_Save.png", held, "notes.tmp-x"}));
    EXPECT_TRUE(
        log.has(LogLevel::Info, "petal.files", {"Image_Save.png.tmp-" + dead, "interrupted write"}))
        << log.dump();
}

// A rename over a device or a pipe would replace it with a plain file (as root, even /dev/full).
TEST_F(FileUtilsTest, AnAtomicWriteNeverReplacesWhatIsNotARegularFile) {
    const std::string fifo = writable() + "/pipe";
    const std::string folder = writable() + "/folder";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(folder);
    const std::vector<uint8_t> bytes = {1, 2, 3};
    // Each path must be refused by its kind, and the checks after the loop show that the pipe and
    // the folder are still what they were.
    for (const std::string& path : {fifo, folder}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(writeFileAtomic(path, bytes));
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.files", {path, "not a regular file"}));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace petal
