/*
 * Feeds BMFont text to the parser and the loader and checks both the font that results and the
 * fault that is reported. Parsing works on a string plus a source name; that name and the line
 * number open the error text, which is also logged. A fault anywhere yields a font with no glyphs
 * and no pages, never a half-read one. The BMFontLoad tests go through files instead, where a good
 * font is cached and shared, a failed one is not kept, and pages are found beside the font.
 */
#include <gtest/gtest.h>

#include <string>

#include "label_test_support.h"
#include "petal/bmfont.h"
#include "support/log_capture.h"

namespace petal {
namespace {

using test::LogCapture;

const std::string kHead =
    "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1\n"
    "page id=0 file=\"p.png\"\n";

std::string charLine(const std::string& fields) {
    return "char " + fields + "\n";
}

TEST(BMFontParser, ReadsEveryFieldOfAToolWrittenFile) {
    const BMFont font = BMFont::parse(test::readTextFixture("digits.fnt"), "digits.fnt");
    ASSERT_FALSE(font.isEmpty()) << font.error();
    EXPECT_TRUE(font.error().empty());
    EXPECT_EQ(font.face(), "Petal Digits");
    EXPECT_EQ(font.size(), 14);
    EXPECT_EQ(font.lineHeight(), 14);
    EXPECT_EQ(font.base(), 11);
    EXPECT_EQ(font.pageWidth(), 64);
    EXPECT_EQ(font.pageHeight(), 16);
    EXPECT_EQ(font.pageFiles(), std::vector<std::string>{"digits.png"});
    // Ten digits and the space.
    EXPECT_EQ(font.glyphCount(), 11u);

    const BMFontGlyph* one = font.glyph('1');
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->rect, (Rect{{6, 0}, {3, 10}}));
    EXPECT_EQ(one->xOffset, 1.0f);
    EXPECT_EQ(one->yOffset, 2.0f);
    EXPECT_EQ(one->xAdvance, 5.0f);
    EXPECT_EQ(one->page, 0);
    // A space is a glyph with an empty rectangle, which is different from the null returned for a
    // character the font lacks.
    EXPECT_EQ(font.glyph(' ')->rect.size, (Size{0, 0}));
    EXPECT_EQ(font.glyph('A'), nullptr);

    EXPECT_EQ(font.kerning('1', '1'), -2);
    // A pair that the font does not list kerns by 0.
    EXPECT_EQ(font.kerning('1', '2'), 0);
    EXPECT_EQ(font.kerningCount(), 1u);
    // A parsed font knows no folder: its pages have no full path.
    EXPECT_TRUE(font.pagePath(0).empty());
}

TEST(BMFontParser, ToleratesWhatToolsVaryIn) {
    // Gathers leading blanks and tabs, CRLF line ends, an explicit plus sign, unknown keys and
    // blank lines; none of them may count as a fault.
    const std::string text =
        "\n"
        "  info face=\"Name With Spaces\" size=-12 newkey=1,2,3\r\n"
        "\tcommon lineHeight=+12 base=9 scaleW=32 scaleH=16 pages=2 packed=0\r\n"
        "scanner vendor=\"someone\" version=7\n"  // a tag from a newer tool
        "page id=1 file=b.png\n"                  // unquoted, out of order
        "page id=0 file=\"sub/a.png\"\n"
        "chars count=999\n"  // counts are hints only
        "char id=65 x=0 y=0 width=32 height=16 xoffset=-3 yoffset=4 xadvance=30\n"  // page 0
        "char id=66 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=2 page=1 chnl=15\n"
        "kerning first=65 second=66 amount=-1\n"
        "kerning first=65 second=66 amount=-4\n"  // a repeated pair: the last one counts
        "   \n";
    const BMFont font = BMFont::parse(text, "varied.fnt");
    ASSERT_FALSE(font.isEmpty()) << font.error();
    EXPECT_EQ(font.face(), "Name With Spaces");
    EXPECT_EQ(font.size(), -12);
    EXPECT_EQ(font.lineHeight(), 12);
    // Pages are placed by id, not by order in the file: id 1 came first yet ends up second.
    EXPECT_EQ(font.pageFiles(), (std::vector<std::string>{"sub/a.png", "b.png"}));
    // Its char line has no page key, so it falls to page 0.
    EXPECT_EQ(font.glyph('A')->page, 0);
    EXPECT_EQ(font.glyph('A')->xOffset, -3.0f);
    EXPECT_EQ(font.glyph('B')->page, 1);
    EXPECT_EQ(font.kerning('A', 'B'), -4);
}

TEST(BMFontParser, MalformedInputGivesAnEmptyFontAndTheLineOfTheFault) {
    // A complete, valid char line without its tag; cases append to it or repeat it, so that only
    // the addition is at fault.
    const std::string okChar = "id=48 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5";
    // Limits depend on values read earlier. With scaleW=32, a glyph at x=30 may be at most 2 wide,
    // and with scaleH=16 one at y=14 at most 2 high, hence "0..2" in both. One page allows only
    // page 0, hence "0..0". Code point 1114112 is 0x110000, one past the end of Unicode. Faults
    // known only at the end of the text, such as a page that never came, carry the source name
    // without a line.
    const struct {
        std::string text;
        std::string where;  // "<source>:<line>" or "<source>" for faults of the whole file
        std::string what;
    } cases[] = {
        {"", "f.fnt", "no 'common' line"},
        {"BMF\x03\x01\x02", "f.fnt:1", "binary BMFont"},
        {"<?xml version=\"1.0\"?>\n<font>\n", "f.fnt", "no 'common' line"},
        {"info face=\"cut size=3\n", "f.fnt:1", "unterminated quote in face"},
        {"info face=\"a\"b size=3\n", "f.fnt:1", "text after the quote"},
        {"info size=big\n", "f.fnt:1", "size is not a number ('big')"},
        {"common lineHeight=10 base=8 scaleW=32 scaleH=16\n", "f.fnt:1", "pages is missing"},
        {"common lineHeight=ten base=8 scaleW=32 scaleH=16 pages=1\n", "f.fnt:1",
         "lineHeight is not a number"},
        {"common lineHeight=0 base=8 scaleW=32 scaleH=16 pages=1\n", "f.fnt:1",
         "lineHeight = 0 is outside 1..4096"},
        {"common lineHeight=10 base=8 scaleW=99999 scaleH=16 pages=1\n", "f.fnt:1", "scaleW"},
        {"common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=0\n", "f.fnt:1", "pages = 0"},
        {"common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=99999999999999999999\n", "f.fnt:1",
         "pages is not a number"},
        {kHead + "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1\n", "f.fnt:3",
         "a second 'common' line"},
        {charLine(okChar) + kHead, "f.fnt:1", "char before the 'common' line"},
        {"page id=0 file=\"a.png\"\n", "f.fnt:1", "page before the 'common' line"},
        {"common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=2\npage id=0 file=\"a.png\"\n",
         "f.fnt", "page 1 of 2 is missing"},
        {kHead + "page id=0 file=\"q.png\"\n", "f.fnt:3", "page 0 given twice"},
        {kHead + "page id=1 file=\"q.png\"\n", "f.fnt:3", "id = 1 is outside 0..0"},
        {"common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1\npage id=0\n", "f.fnt:2",
         "file is missing"},
        {kHead + charLine("id=48 x=0 y=0 width=40 height=4 xoffset=0 yoffset=0 xadvance=5"),
         "f.fnt:3", "width = 40 is outside 0..32"},
        {kHead + charLine("id=48 x=30 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5"),
         "f.fnt:3", "width = 4 is outside 0..2"},
        {kHead + charLine("id=48 x=0 y=14 width=4 height=4 xoffset=0 yoffset=0 xadvance=5"),
         "f.fnt:3", "height = 4 is outside 0..2"},
        {kHead + charLine("id=48 x=-1 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5"),
         "f.fnt:3", "x = -1 is outside"},
        {kHead + charLine("id=48 x= y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5"),
         "f.fnt:3", "x is not a number ('')"},
        {kHead + charLine("id=48 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0"), "f.fnt:3",
         "xadvance is missing"},
        {kHead + charLine(okChar + "junk"), "f.fnt:3", "xadvance is not a number ('5junk')"},
        {kHead + charLine(okChar + " page=1"), "f.fnt:3", "page = 1 is outside 0..0"},
        {kHead + charLine("id=1114112 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5"),
         "f.fnt:3", "id = 1114112 is outside"},
        {kHead + charLine(okChar + " stray"), "f.fnt:3", "expected key=value at 'stray'"},
        {kHead + charLine(okChar) + charLine(okChar), "f.fnt:4", "char 48 given twice"},
        {kHead + "kerning first=48 second=49\n", "f.fnt:3", "amount is missing"},
        {kHead + charLine(okChar + '\0' + " page=0"), "f.fnt:3", "NUL byte"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a message logged by an earlier case cannot satisfy
        // this one.
        LogCapture log;
        const BMFont font = BMFont::parse(c.text, "f.fnt");
        EXPECT_TRUE(font.isEmpty()) << c.text;
        // Even glyphs and pages read before the faulty line must be gone.
        EXPECT_EQ(font.glyphCount(), 0u) << c.text;
        EXPECT_TRUE(font.pageFiles().empty()) << c.text;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(font.error().rfind(c.where + ": ", 0), 0u)
            << "error '" << font.error() << "' does not start with '" << c.where << ": '";
        EXPECT_NE(font.error().find(c.what), std::string::npos)
            << "error '" << font.error() << "' lacks '" << c.what << "'";
        EXPECT_TRUE(log.has("petal.bmfont", c.what)) << c.text;
    }
}

TEST(BMFontParser, PageFilesMustStayInsideTheFontsFolder) {
    // Covers climbing out directly and through a subfolder, an absolute path, a name that ends as
    // a folder, backslashes in either role, and no name at all.
    const char* refused[] = {
        "../secret.png", "a/../../b.png", "/etc/passwd", "sub/", "a\\b.png", "..", "",
        "x/..\\y.png"};
    for (const char* file : refused) {
        LogCapture log;
        const std::string text =
            "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1\n"
            "page id=0 file=\"" +
            std::string(file) + "\"\n";
        const BMFont font = BMFont::parse(text, "f.fnt");
        EXPECT_TRUE(font.isEmpty()) << file;
        EXPECT_TRUE(log.has("petal.bmfont", "f.fnt:2: page: file")) << file;
    }
    // Two dots inside a file name are not a step up, and subfolders are allowed, so the check must
    // go by path component and not by searching for "..".
    const BMFont nested = BMFont::parse(
        "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1\npage id=0 file=\"a/b..c.png\"\n",
        "f.fnt");
    EXPECT_FALSE(nested.isEmpty()) << nested.error();
}

class BMFontLoad : public test::TextAssetsTest {};

TEST_F(BMFontLoad, KeepsOneFontPerFileAndFindsPagesBesideIt) {
    const std::shared_ptr<const BMFont> font = BMFont::load("digits.fnt");
    ASSERT_FALSE(font->isEmpty()) << font->error();
    EXPECT_EQ(font->filePath(), FileUtils::shared().fullPathFor("digits.fnt"));
    EXPECT_EQ(font->pagePath(0), FileUtils::shared().fullPathFor("digits.png"));
    // With one page only index 0 is valid; indices on either side of it give an empty path.
    EXPECT_TRUE(font->pagePath(1).empty());
    EXPECT_TRUE(font->pagePath(-1).empty());

    // These compare pointers: the same object must come back, not merely an equal font.
    EXPECT_EQ(BMFont::load("digits.fnt"), font);
    EXPECT_EQ(BMFont::load(font->filePath()), font) << "name and full path are one font";
    EXPECT_EQ(BMFont::findLoaded("digits.fnt"), font);

    BMFont::purgeCache();
    EXPECT_EQ(BMFont::findLoaded("digits.fnt"), nullptr);
    const std::shared_ptr<const BMFont> again = BMFont::load("digits.fnt");
    // The old font is still held here, so its address cannot have been reused and a different
    // pointer proves a fresh load.
    EXPECT_NE(again, font);
    EXPECT_EQ(font->glyphCount(), 11u) << "a font in use outlives the purge";
}

TEST_F(BMFontLoad, MissingOrDamagedFilesGiveAnEmptyFontThatIsNotKept) {
    LogCapture log;
    // Used without a null check: a failed load still returns a font object, an empty one.
    EXPECT_TRUE(BMFont::load("no-such.fnt")->isEmpty());
    EXPECT_TRUE(log.has("petal.bmfont", "no-such.fnt"));

    const std::shared_ptr<const BMFont> broken = BMFont::load("broken.fnt");
    EXPECT_TRUE(broken->isEmpty());
    // The loader's error keeps the parser's form, with file, line, tag and then the offending key.
    EXPECT_NE(broken->error().find("broken.fnt:4: char: width = 40"), std::string::npos)
        << broken->error();
    EXPECT_EQ(BMFont::findLoaded("broken.fnt"), nullptr);
    EXPECT_TRUE(BMFont::load("../render/x.fnt")->isEmpty()) << "names cannot climb out";
}

}  // namespace
}  // namespace petal
