// FileUtils with its asset root inside a zip archive: names, refusals and the readers built on it.
#include <gtest/gtest.h>

#include "io/io_test_support.h"
#include "petal/bmfont.h"
#include "petal/file_utils.h"
#include "petal/image.h"
#include "petal/png_codec.h"
#include "petal/property_list.h"
#include "support/zip_writer.h"

namespace petal {
namespace {

using test::LogCapture;
using test::makeZip;
using test::readFile;
using test::writeFile;
using test::ZipFile;

// Sets two of the six pixels; the blue one has alpha 128 and sits at the far corner, so the
// comparison after decoding also covers partial transparency and the last row and column.
Image smallPicture() {
    Image image = Image::blank(3, 2);
    image.setPixel(0, 0, {255, 0, 0, 255});
    image.setPixel(2, 1, {0, 0, 255, 128});
    return image;
}

// Copies the whole range, so binary content such as a PNG keeps its NUL bytes and its full length
// on the way into a string.
std::string asText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class FileUtilsArchiveTest : public test::SharedFilesTest {
  protected:
    void SetUp() override {
        SharedFilesTest::SetUp();
        const std::vector<uint8_t> png = encodePng(smallPicture());
        const std::string fnt = readFile(TEST_DATA_DIR "/text/digits.fnt");
        // Stops here when the font description cannot be read, since an empty entry would show up
        // later as a puzzling font failure.
        ASSERT_FALSE(fnt.empty());
        // Entries with method 0 are stored uncompressed, so both they and the ones left at the
        // helper's default are read. damaged.txt carries a checksum that does not fit its bytes,
        // and outside.txt lies beside the assets folder, where a name that climbs out would land.
        writeFile(archive(),
                  makeZip({
                      {.name = "assets/a.txt", .data = "alpha"},
                      {.name = "assets/sub/b.txt", .data = "beta", .method = 0},
                      {.name = "assets/pic.png", .data = asText(png), .method = 0},
                      {.name = "assets/list.plist",
                       .data = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                               "<key>count</key><integer>7</integer></dict></plist>"},
                      {.name = "assets/fonts/digits.fnt", .data = fnt},
                      {.name = "assets/fonts/digits.png", .data = asText(png), .method = 0},
                      {.name = "assets/damaged.txt", .data = "bytes", .crc = 1},
                      {.name = "outside.txt", .data = "not an asset"},
                  }));
        // This file is on disk rather than in the archive, and shows that a path into the writable
        // directory still works while the assets are zipped.
        writeFile(writable() + "/saved.png", "picture");
        // Replaces the folder on disk that the base fixture has set as asset root, so the archive
        // must be written by now.
        ASSERT_TRUE(files().setAssetArchive(archive(), "assets"));
    }
    FileUtils& files() { return FileUtils::shared(); }
    std::string archive() const { return scratch_ / "app.apk"; }
    // Full name of an entry: the archive's path, then "!/", then the name within the zip, as in
    // "<scratch>/app.apk!/assets/a.txt".
    std::string inside(const std::string& name) const { return archive() + "!/" + name; }
};

TEST_F(FileUtilsArchiveTest, NamesResolveToEntriesOfTheFolderInside) {
    EXPECT_TRUE(files().assetsInArchive());
    EXPECT_EQ(files().assetRoot(), archive() + "!/assets");
    struct Case {
        std::string name;
        std::string content;
    };
    // Three names relative to the asset folder, two full names of entries and one path on disk.
    // Dots, doubled slashes and ".." are resolved first, and a name is accepted as long as the
    // result stays in the folder: "assets/sub/../a.txt" becomes "assets/a.txt".
    const std::vector<Case> cases = {
        {"a.txt", "alpha"},
        {"sub/b.txt", "beta"},
        {"./sub//b.txt", "beta"},
        {inside("assets/a.txt"), "alpha"},
        {inside("assets/sub/../a.txt"), "alpha"},
        {writable() + "/saved.png", "picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(files().exists(c.name));
        EXPECT_EQ(files().readText(c.name), c.content);
        EXPECT_EQ(asText(files().readBytes(c.name)), c.content);
        EXPECT_EQ(files().fileSize(c.name), c.content.size());
        // Three is less than the length of the shortest content, so this checks a real prefix:
        // "alp" of "alpha", "bet" of "beta".
        EXPECT_EQ(asText(files().readFirstBytes(c.name, 3)), c.content.substr(0, 3));
    }
    EXPECT_EQ(files().fullPathFor("sub/b.txt"), inside("assets/sub/b.txt"));
    // A path built beside another one read from the archive reads from it too.
    const std::string beside = files().fullPathFor("sub/b.txt");
    // Cutting after the last slash leaves ".../app.apk!/assets/sub/", and adding "../a.txt" then
    // resolves to the entry assets/a.txt.
    EXPECT_EQ(files().readText(beside.substr(0, beside.rfind('/') + 1) + "../a.txt"), "alpha");
}

TEST_F(FileUtilsArchiveTest, NamesOutsideTheFolderAreRefused) {
    // outside.txt is a real entry, so these refusals cannot be mistaken for a missing file.
    // "sub/../../outside.txt" goes down one level and up two, which ends above the assets folder.
    // The archive's own path, with or without "!", names no entry.
    const std::vector<std::string> names = {
        "../outside.txt",
        "sub/../../outside.txt",
        inside("outside.txt"),
        inside("assets/../outside.txt"),
        archive(),
        archive() + "!",
        "",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A new capture for each name keeps the warning of one case from satisfying the check of
        // the next.
        LogCapture log;
        EXPECT_FALSE(files().exists(name));
        EXPECT_EQ(files().fullPathFor(name), "");
        EXPECT_TRUE(files().readBytes(name).empty());
        EXPECT_EQ(files().fileSize(name), std::nullopt);
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.files", {"refusing"})) << log.dump();
    }
}

TEST_F(FileUtilsArchiveTest, MissingAndDamagedEntriesReadEmptyWithALogLine) {
    LogCapture log;
    // Folders exist in this archive just as prefixes of entry names, so "sub" and "fonts" are not
    // files.
    for (const char* name : {"nothing.png", "sub", "fonts"}) {
        EXPECT_FALSE(files().exists(name)) << name;
    }
    EXPECT_EQ(files().fileSize("nothing.png"), std::nullopt);
    EXPECT_TRUE(log.lines().empty()) << "a query for a missing file must not log\n" << log.dump();
    // From here on the calls read, and a failed read does log; the check for an empty log has to
    // come before them.
    EXPECT_TRUE(files().readBytes("nothing.png").empty());
    EXPECT_TRUE(files().readText("sub").empty());
    EXPECT_TRUE(
        log.has(LogLevel::Warning, "petal.files", {"nothing.png", "no such file in the archive"}));

    log.clear();
    EXPECT_TRUE(files().exists("damaged.txt"));  // only reading finds the damage
    EXPECT_TRUE(files().readText("damaged.txt").empty());
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.zip", {"damaged.txt", "CRC-32"})) << log.dump();
}

TEST_F(FileUtilsArchiveTest, ReadersOfPicturesPropertyListsAndFontsWorkFromTheArchive) {
    // PNG is lossless, so the decoded picture must equal the source pixel for pixel.
    EXPECT_EQ(decodePng(files().readBytes("pic.png"), "pic.png"), smallPicture());

    const PlistReadResult list = loadPropertyList("list.plist");
    ASSERT_TRUE(list.ok()) << list.error;
    EXPECT_EQ(list.root.atKey("count").asInt(), 7);

    // A font cached by an earlier test under this name could carry a page path from another asset
    // root. The second purge, at the end, keeps this archive's font from later tests in the same
    // way.
    BMFont::purgeCache();
    const std::shared_ptr<const BMFont> font = BMFont::load("fonts/digits.fnt");
    ASSERT_FALSE(font->isEmpty());
    // The page picture is looked for beside the font description, so its path has to keep the
    // archive part to be readable.
    EXPECT_EQ(font->pagePath(0), inside("assets/fonts/digits.png"));
    EXPECT_TRUE(files().exists(font->pagePath(0)));
    BMFont::purgeCache();
}

TEST_F(FileUtilsArchiveTest, TheWritableDirectoryStaysOnDisk) {
    // A plain name means the writable directory when writing but the asset root when reading, so
    // reading the file back takes its full path.
    EXPECT_TRUE(files().writeText("notes.txt", "written"));
    EXPECT_EQ(readFile(writable() + "/notes.txt"), "written");
    EXPECT_EQ(files().readText(files().writablePath() + "notes.txt"), "written");
    EXPECT_FALSE(files().exists("notes.txt"));  // a name is an asset name, and no entry has it
    EXPECT_FALSE(files().writeText(inside("assets/a.txt"), "never"));
}

TEST_F(FileUtilsArchiveTest, ABadArchiveOrFolderLeavesTheRootAsItWas) {
    // Starts with the letters of a zip signature but has no end record, so looking at the first
    // bytes is not enough to accept it.
    writeFile(scratch_ / "broken.zip", "PK" + std::string(100, 'x'));
    struct Case {
        std::string archive;
        std::string folder;
        const char* message;
    };
    const std::vector<Case> cases = {
        {scratch_ / "absent.zip", "assets", "No such file"},
        {scratch_ / "broken.zip", "assets", "no end-of-central-directory record"},
        {archive(), "nothing", "no entry lies in its folder 'nothing'"},
        {archive(), "../assets", "would leave the archive"},
        {archive(), "/assets", "would leave the archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive + " " + c.folder);
        LogCapture log;
        std::string reason;
        // The same message must reach the caller through the reason and the log through a warning.
        EXPECT_FALSE(files().setAssetArchive(c.archive, c.folder, &reason));
        EXPECT_NE(reason.find(c.message), std::string::npos) << reason;
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.files", {"cannot be used", c.message}))
            << log.dump();
        // The archive set up by the fixture still answers after each refusal.
        EXPECT_EQ(files().readText("a.txt"), "alpha");
    }

    // The archive's root, then a folder again: each replaces the other.
    ASSERT_TRUE(files().setAssetArchive(archive(), ""));
    // With an empty folder the names start at the top of the zip, so "assets/" becomes part of the
    // name and outside.txt is now within reach.
    EXPECT_EQ(files().fullPathFor("assets/a.txt"), inside("assets/a.txt"));
    EXPECT_EQ(files().readText("outside.txt"), "not an asset");
    // A trailing slash on the folder is accepted.
    ASSERT_TRUE(files().setAssetArchive(archive(), "assets/sub/"));
    EXPECT_EQ(files().readText("b.txt"), "beta");
    // The same name gets different text on disk, so the content read tells which root answered.
    writeFile(assets() + "/a.txt", "from the folder");
    ASSERT_TRUE(files().setAssetRoot(assets()));
    EXPECT_FALSE(files().assetsInArchive());
    EXPECT_EQ(files().readText("a.txt"), "from the folder");
}

}  // namespace
}  // namespace petal
