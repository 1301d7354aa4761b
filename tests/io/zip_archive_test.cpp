/*
 * Builds zip archives in memory with a test writer, damages some of them byte by byte, and checks
 * what the reader accepts. Most cases run twice through the fixture's open(), once from a scratch
 * file and once from bytes, and expect the same outcome. Faults fall into two groups: a structure
 * that contradicts itself refuses the whole archive at opening, while a bad name or bad data costs
 * just that entry. Refusals are checked through the results and through the warnings logged under
 * "petal.zip".
 */
#include "petal/zip_archive.h"

#include <gtest/gtest.h>

#include <functional>

#include "io/io_test_support.h"
#include "support/zip_writer.h"

namespace petal {
namespace {

using test::LogCapture;
using test::makeZip;
using test::putU16;
using test::putU32;
using test::ZipFile;
using test::ZipLayout;

// Bytes that deflate hardly shrinks, so that a deflated entry spans several reads of the file.
std::string noise(size_t size) {
    std::string bytes(size, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes the top eight bits because the low bits of such a generator repeat quickly; the
        // lowest one merely alternates, which deflate could exploit.
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Copies by iterator, so NUL bytes inside the text are kept.
std::vector<uint8_t> asBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Opens `archive` both ways, from a file and from memory; the tests expect the same of both.
class ZipArchiveTest : public ::testing::Test {
  protected:
    std::unique_ptr<ZipArchive> open(const std::string& archive, bool fromFile,
                                     std::string* reason = nullptr) {
        if (!fromFile) {
            return ZipArchive::openBytes(asBytes(archive), "memory.zip", reason);
        }
        // Every call from a file writes to this same path, so a second one in a test replaces the
        // bytes of the first.
        const std::string path = scratch_ / "test.zip";
        test::writeFile(path, archive);
        return ZipArchive::openFile(path, reason);
    }

    // A fixture member outlives the locals of the test body, so the directory is still there while
    // an archive opened from it is in use.
    test::ScratchDir scratch_;
};

TEST_F(ZipArchiveTest, ReadsStoredAndDeflatedEntriesByName) {
    const std::string big = noise(700 * 1024);
    // Entries are deflated unless the method is set to 0. Flag 8 means that the sizes follow the
    // data, so for "described.txt" the reader has to rely on the central directory. The list is
    // deliberately not in name order, and "assets/" is a pure folder entry.
    const std::vector<ZipFile> files = {
        {.name = "assets/a.txt", .data = std::string(300, 'a') + "lpha"},
        {.name = "assets/b.png", .data = "\x89PNG\r\n\x1a\n-picture", .method = 0},
        {.name = "assets/sub/c.plist", .data = "<plist/>"},
        {.name = "assets/", .data = "", .method = 0},
        {.name = "empty.txt", .data = "", .method = 0},
        {.name = "empty-deflated.txt", .data = ""},
        {.name = "big.bin", .data = big},
        {.name = "described.txt", .data = "sizes after the data", .flags = 8},
    };
    // A comment moves the end record away from the end of the file. With these 14 bytes the
    // 22-byte record starts 36 bytes before the end, so the reader has to search for it.
    for (const std::string& comment : {std::string(), std::string("made by a test")}) {
        for (const bool fromFile : {true, false}) {
            SCOPED_TRACE(std::string(fromFile ? "file" : "memory") + ", comment '" + comment + "'");
            LogCapture log;
            const auto archive = open(makeZip(files, nullptr, comment), fromFile);
            ASSERT_NE(archive, nullptr) << log.dump();
            std::vector<std::string> names;
            for (const ZipEntry& entry : archive->entries()) {
                names.push_back(entry.name);
                EXPECT_EQ(entry.fault, "") << entry.name;
            }
            // Entries come out sorted by name and without the folder entry. "empty-deflated.txt"
            // precedes "empty.txt" because '-' sorts before '.'.
            EXPECT_EQ(names, (std::vector<std::string>{
                                 "assets/a.txt", "assets/b.png", "assets/sub/c.plist", "big.bin",
                                 "described.txt", "empty-deflated.txt", "empty.txt"}));
            for (const ZipFile& file : files) {
                if (file.name.back() == '/') {
                    EXPECT_EQ(archive->find(file.name), nullptr);
                    continue;
                }
                std::vector<uint8_t> bytes;
                EXPECT_TRUE(archive->readBytes(file.name, bytes)) << file.name << log.dump();
                EXPECT_TRUE(bytes == asBytes(file.data)) << file.name;
                std::string text;
                EXPECT_TRUE(archive->readText(file.name, text));
                EXPECT_EQ(text.size(), file.data.size());
            }
            EXPECT_EQ(archive->find("assets/b.png")->method, 0);
            EXPECT_EQ(archive->find("assets/a.txt")->method, 8);
            // Noise may even grow a little when deflated, so the bound is the original 716800
            // bytes plus 1024 for overhead.
            EXPECT_LT(archive->find("big.bin")->compressedSize, big.size() + 1024);

            // The start of an entry, inflating only that far.
            std::vector<uint8_t> start(5);
            // The size of the vector says how much to read, here five bytes.
            EXPECT_TRUE(archive->readEntryStart(*archive->find("big.bin"), start));
            EXPECT_TRUE(std::equal(start.begin(), start.end(), asBytes(big).begin()));

            // Folders are matched by whole components: "asset" is merely a prefix and
            // "assets/a.txt" is a file. "assets/sub" has no entry of its own and exists because of
            // the file below it.
            EXPECT_TRUE(archive->hasFolder("assets"));
            EXPECT_TRUE(archive->hasFolder("assets/sub"));
            EXPECT_FALSE(archive->hasFolder("asset"));
            EXPECT_FALSE(archive->hasFolder("assets/a.txt"));
            // Has to come before the failing read below, which logs a warning.
            EXPECT_TRUE(log.lines().empty()) << log.dump();

            // Filled beforehand to show that a failed read empties the vector instead of leaving
            // old bytes in it.
            std::vector<uint8_t> none{1, 2};
            EXPECT_FALSE(archive->readBytes("assets/missing.txt", none));
            EXPECT_TRUE(none.empty());
            EXPECT_TRUE(log.has(LogLevel::Warning, "petal.zip", {"no entry 'assets/missing.txt'"}));
        }
    }
}

TEST_F(ZipArchiveTest, AnEmptyArchiveOpensWithNoEntries) {
    // An archive with no files is still valid and must not be refused as too short.
    const auto archive = open(makeZip({}), true);
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(archive->entries().empty());
    EXPECT_FALSE(archive->hasFolder("assets"));
}

// Faults of the structure: the whole archive is refused, by file and from memory alike.
TEST_F(ZipArchiveTest, RefusesAnArchiveWhoseStructureLies) {
    const std::vector<ZipFile> files = {
        {.name = "one.txt", .data = std::string(100, '1')},
        {.name = "two.png", .data = "stored picture bytes", .method = 0},
        {.name = "three.txt", .data = std::string(100, '3')},
    };
    // Receives the offsets of the local headers, the central records, the directory and the end
    // record, which the cases below use to aim their patches.
    ZipLayout at;
    const std::string good = makeZip(files, &at);
    // Each change is made on a fresh copy of the good archive, so the cases cannot affect one
    // another.
    const auto patched = [&](const std::function<void(std::string&)>& change) {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    // The bytes of a local header with its data for "inner.txt", to hide inside another entry.
    ZipLayout innerAt;
    const std::string innerZip =
        makeZip({{.name = "inner.txt", .data = "xyz", .method = 0}}, &innerAt);
    // Everything before the directory is the local header and its data. As the content of
    // "outer.png" it starts at offset 30 + 9 = 39, after that entry's fixed header and name, and
    // the overlap case gives this as the header offset of "inner.txt".
    const std::string inner = innerZip.substr(0, innerAt.directory);
    struct Case {
        const char* what;
        std::string archive;
        const char* message;
    };
    // Offsets added to at.end are fields of the end record: 4 disk number, 8 and 10 entry counts,
    // 12 directory size, 16 directory offset, 20 comment length. Those added to at.central are
    // fields of a central record: 20 and 24 sizes, 28 name length, 42 local header offset. Row
    // messages count records from 1 while the arrays count from 0, so damaging central[1] is
    // reported as record 2.
    const std::vector<Case> cases = {
        {"empty file", "", "too short"},
        {"not an archive", std::string(4000, 'x'), "no end-of-central-directory record"},
        {"cut short", good.substr(0, good.size() - 5), "no end-of-central-directory record"},
        {"comment length past the end", patched([&](std::string& b) { putU16(b, at.end + 20, 9); }),
         "no end-of-central-directory record"},
        {"zip64 count", patched([&](std::string& b) { putU16(b, at.end + 10, 0xffff); }), "zip64"},
        {"zip64 locator",
         [&] {
             // Puts 20 bytes between the directory and the end record, where a zip64 locator would
             // sit; its signature alone must be enough for a refusal.
             std::string b = good.substr(0, at.end) + std::string(20, '\0') + good.substr(at.end);
             putU32(b, at.end, 0x07064b50);
             return b;
         }(),
         "zip64"},
        {"zip64 entry size", patched([&](std::string& b) { putU32(b, at.central[0] + 24, ~0u); }),
         "zip64"},
        {"several disks", patched([&](std::string& b) { putU16(b, at.end + 4, 1); }),
         "several disks"},
        {"count too high", patched([&](std::string& b) {
             // Both counts are changed together so that they still agree. With four announced and
             // three present, reading a fourth record runs off the directory.
             putU16(b, at.end + 8, 4);
             putU16(b, at.end + 10, 4);
         }),
         "runs past the directory's end"},
        {"count too low", patched([&](std::string& b) {
             // One entry announced and three present, so records are left over after the first.
             putU16(b, at.end + 8, 1);
             putU16(b, at.end + 10, 1);
         }),
         "holds more than its 1 entries"},
        {"directory size too big", patched([&](std::string& b) {
             // One byte more than the real size, so the directory would reach into the end record.
             putU32(b, at.end + 12, static_cast<uint32_t>(at.end - at.directory + 1));
         }),
         "does not end where its end record starts"},
        {"directory offset past the file",
         patched([&](std::string& b) { putU32(b, at.end + 16, 0x7fffffff); }),
         "does not end where its end record starts"},
        {"directory record's signature", patched([&](std::string& b) { b[at.central[1]] = 'Q'; }),
         "record 2 has a bad signature"},
        {"name length past the directory",
         patched([&](std::string& b) { putU16(b, at.central[1] + 28, 500); }),
         "runs past the directory's end"},
        {"local header offset past the data", patched([&](std::string& b) {
             // The offset lies before the directory, but the 10 bytes left there cannot hold a
             // 30-byte local header.
             putU32(b, at.central[1] + 42, static_cast<uint32_t>(at.directory - 10));
         }),
         "lies past the entries' data"},
        {"local header signature", patched([&](std::string& b) { b[at.local[1]] = 'Q'; }),
         "no local header"},
        {"offset of another entry's header",
         patched([&](std::string& b) { putU32(b, at.central[2] + 42, 0); }), "names another file"},
        {"local method differs", patched([&](std::string& b) { putU16(b, at.local[0] + 8, 0); }),
         "another method"},
        {"local sizes differ", patched([&](std::string& b) { putU32(b, at.central[0] + 20, 5); }),
         "other sizes or CRC"},
        {"data past the file",
         makeZip({{.name = "one.txt", .data = "1", .compressedSize = 0x7ffffff0u}}),
         "a size past the file"},
        {"overlapping entries",
         makeZip({{.name = "outer.png", .data = inner, .method = 0},
                  {.name = "inner.txt",
                   .data = "xyz",
                   .method = 0,
                   .localOffset = static_cast<uint32_t>(30 + std::string("outer.png").size())}}),
         "overlap"},
        {"duplicate names",
         makeZip({{.name = "same.txt", .data = "a"}, {.name = "same.txt", .data = "b"}}),
         "two entries are named 'same.txt'"},
    };
    for (const Case& c : cases) {
        for (const bool fromFile : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (fromFile ? " (file)" : " (memory)"));
            LogCapture log;
            std::string reason;
            // The caller's reason and the log must both carry the message, so neither way of
            // reporting can drift from the other.
            EXPECT_EQ(open(c.archive, fromFile, &reason), nullptr);
            EXPECT_NE(reason.find(c.message), std::string::npos) << reason;
            EXPECT_TRUE(log.has(LogLevel::Warning, "petal.zip", {"refusing archive", c.message}))
                << log.dump();
        }
    }
}

// Faults of one entry: the archive opens, that entry cannot be read, the sound one can.
TEST_F(ZipArchiveTest, RefusesABadEntryAndKeepsTheRest) {
    // Written after the bad entry in each archive, so the reader has to get past the fault to
    // reach it.
    const ZipFile sound{.name = "sound.txt", .data = "still readable"};
    struct Case {
        const char* what;
        ZipFile file;
        const char* message;
        bool inIndex;  // false: left out for its name
    };
    // The first six rows have bad names and are left out of the index; the others are listed but
    // cannot be read. Sizes and CRC given in a row override the true ones: "hello hello world" has
    // 17 bytes but claims 5, and "hello world" has 11 but claims 50. The thousand-fold row claims
    // 100000000 bytes for a four-letter text, far beyond what deflate can expand to.
    const std::vector<Case> cases = {
        {"'..' component", {.name = "assets/../../evil.txt", .data = "x"}, "'..' component", false},
        {"absolute name", {.name = "/etc/evil.txt", .data = "x"}, "absolute name", false},
        {"drive letter", {.name = "C:/evil.txt", .data = "x"}, "absolute name", false},
        {"backslash", {.name = "assets\\evil.txt", .data = "x"}, "backslash", false},
        {"NUL", {.name = std::string("evil.txt\0.png", 13), .data = "x"}, "NUL", false},
        {"'.' component", {.name = "assets/./evil.txt", .data = "x"}, "'.' component", false},
        {"encrypted", {.name = "locked.txt", .data = "x", .flags = 1}, "encrypted", true},
        {"method 12", {.name = "bzip.txt", .data = "x", .method = 12}, "method 12", true},
        {"stored sizes differ",
         {.name = "odd.txt", .data = "abc", .method = 0, .size = 4},
         "sizes differ",
         true},
        {"thousand-fold",
         {.name = "bomb.txt", .data = "tiny", .size = 100000000},
         "thousand-fold",
         true},
        {"CRC", {.name = "crc.txt", .data = "checked bytes", .crc = 0x1234}, "CRC-32", true},
        {"inflates past its size",
         {.name = "long.txt", .data = "hello hello world", .size = 5},
         "more than its 5 bytes",
         true},
        {"inflates short",
         {.name = "short.txt", .data = "hello world", .size = 50},
         "inflates to 11 bytes, not 50",
         true},
        {"not deflate data",
         {.name = "junk.txt", .data = "\xff\xff\xff\xff", .method = 0},
         "not deflate data",
         true},
    };
    for (const Case& c : cases) {
        for (const bool fromFile : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (fromFile ? " (file)" : " (memory)"));
            std::string archiveBytes = makeZip({c.file, sound});
            ZipLayout at;
            // Tied to the label in the table. If the row were renamed without this line, the bytes
            // would stay plain stored data and the read would succeed.
            if (std::string(c.what) == "not deflate data") {
                // Stored bytes relabelled as deflated in both headers.
                archiveBytes = makeZip({c.file, sound}, &at);
                // Both headers must change, since a local method that differs from the directory's
                // refuses the whole archive. Read as deflate, the first 0xff byte announces a
                // block of the reserved type, which no decoder may accept.
                putU16(archiveBytes, at.local[0] + 8, 8);
                putU16(archiveBytes, at.central[0] + 10, 8);
            }
            // Spans both opening and reading, because a bad name is reported at opening while
            // wrong data can show only once it is read.
            LogCapture log;
            const auto archive = open(archiveBytes, fromFile);
            ASSERT_NE(archive, nullptr) << log.dump();
            EXPECT_EQ(archive->find(c.file.name) != nullptr, c.inIndex);
            // An entry left out for its name must not be reported by contains() either; for the
            // listed ones this line demands nothing.
            EXPECT_FALSE(archive->contains(c.file.name) && !c.inIndex);
            // Starts non-empty to show that the failed read clears it. The same vector then takes
            // the sound entry's data.
            std::vector<uint8_t> bytes{1};
            EXPECT_FALSE(archive->readBytes(c.file.name, bytes));
            EXPECT_TRUE(bytes.empty());
            EXPECT_TRUE(log.has(LogLevel::Warning, "petal.zip", {c.message})) << log.dump();
            EXPECT_TRUE(archive->readBytes(sound.name, bytes));
            EXPECT_TRUE(bytes == asBytes(sound.data));
        }
    }
}

TEST_F(ZipArchiveTest, OpeningSomethingThatIsNoFileIsRefused) {
    // A path that does not exist, a directory and an empty path: each must give null and a reason.
    for (const std::string& path : {scratch_ / "absent.zip", scratch_.path(), std::string()}) {
        SCOPED_TRACE(path);
        LogCapture log;
        std::string reason;
        EXPECT_EQ(ZipArchive::openFile(path, &reason), nullptr);
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.zip", {"refusing archive"}));
    }
}

TEST_F(ZipArchiveTest, ManyRefusedEntriesAreCountedNotEachLogged) {
    std::vector<ZipFile> files;
    for (int i = 0; i < 30; ++i) {
        // Names run from "../up0.txt" to "../up29.txt", and each is refused for its '..'
        // component.
        files.push_back({.name = "../up" + std::to_string(i) + ".txt", .data = "x"});
    }
    LogCapture log;
    const auto archive = open(makeZip(files), true);
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(archive->entries().empty());
    // Eight refusals are logged one by one and the other 30 - 8 = 22 are summed up in a single
    // line, nine lines at most. This keeps a hostile or broken archive from flooding the log.
    EXPECT_LE(log.count("petal.zip"), 9u);
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.zip", {"and 22 more"})) << log.dump();
}

}  // namespace
}  // namespace petal
