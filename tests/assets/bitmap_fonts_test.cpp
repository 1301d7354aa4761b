// The bitmap fonts are AngelCode BMFont text files whose page pictures exist, whose glyphs lie
// on their pages and which hold digits, letters and punctuation.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "asset_pack.h"

namespace assets_test {
namespace {

struct FntLine {
    std::string tag;
    std::map<std::string, std::string> values;
    // Throws when the key is absent or its value does not start with a number, which gtest reports
    // as a failure of the running test.
    int number(const std::string& key) const { return std::stoi(values.at(key)); }
};

// Splits "tag key=value key="quoted text"" lines.
std::vector<FntLine> parseFnt(const std::string& text) {
    std::vector<FntLine> lines;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        FntLine line;
        size_t i = raw.find(' ');
        // A line with no space leaves i at npos, so the whole line becomes the tag and the loop is
        // skipped.
        line.tag = raw.substr(0, i);
        while (i != std::string::npos && i < raw.size()) {
            while (i < raw.size() && raw[i] == ' ') {
                ++i;
            }
            // For "char id=65 x=10" the first space is at 4, i moves to 5 and eq is 7, giving "id"
            // = "65"; the scan resumes at the space at 10.
            const size_t eq = raw.find('=', i);
            if (eq == std::string::npos) {
                break;
            }
            const std::string key = raw.substr(i, eq - i);
            size_t end;
            std::string value;
            if (eq + 1 < raw.size() && raw[eq + 1] == '"') {
                end = raw.find('"', eq + 2);
                value = raw.substr(eq + 2, end - eq - 2);
                // Step past the closing quote, or the next key would begin with it. Quoted values
                // may hold spaces, hence the separate branch.
                end = end == std::string::npos ? end : end + 1;
            } else {
                end = raw.find(' ', eq + 1);
                value = raw.substr(eq + 1, end == std::string::npos ? end : end - eq - 1);
            }
            line.values[key] = value;
            i = end;
        }
        if (!line.tag.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

class BitmapFont : public ::testing::TestWithParam<const char*> {};

TEST_P(BitmapFont, ParsesAndEveryGlyphLiesOnItsPage) {
    const auto text = readFile(GetParam());
    ASSERT_TRUE(text.has_value()) << GetParam();
    const std::vector<FntLine> lines = parseFnt(*text);
    // The checks on line count and order are fatal where later code indexes lines[1] and lines[2].
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].tag, "info");
    ASSERT_EQ(lines[1].tag, "common");
    ASSERT_EQ(lines[2].tag, "page");
    const int pageW = lines[1].number("scaleW");
    const int pageH = lines[1].number("scaleH");
    EXPECT_EQ(lines[1].number("pages"), 1);
    EXPECT_GT(lines[1].number("lineHeight"), 0);
    EXPECT_GT(lines[1].number("base"), 0);
    EXPECT_LE(lines[1].number("base"), lines[1].number("lineHeight"));

    const std::string page = lines[2].values.at("file");
    EXPECT_EQ(sizeOf(page), (Size{pageW, pageH}))
        << "page " << page << " missing or not the stated size";
    const auto picture = decodePng(page);
    ASSERT_TRUE(picture.has_value());

    std::set<int> ids;
    // Stays -1 without a "chars" line, which can never equal the glyph count below.
    int declared = -1;
    for (const FntLine& l : lines) {
        if (l.tag == "chars") {
            declared = l.number("count");
        }
        if (l.tag != "char") {
            continue;
        }
        const int id = l.number("id");
        EXPECT_TRUE(ids.insert(id).second) << "glyph " << id << " twice";
        const int x = l.number("x"), y = l.number("y"), w = l.number("width"),
                  h = l.number("height");
        // The far edges are exclusive: on a page 256 wide, a glyph at x = 240 with width 16 ends
        // at 256 and still fits.
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= pageW && y + h <= pageH)
            << "glyph " << id << " off its page";
        EXPECT_GT(l.number("xadvance"), 0) << "glyph " << id;
        // A space has nothing to draw, so only the other glyphs must show at least one pixel with
        // alpha above 0.
        if (id != ' ') {
            int visible = 0;
            for (int yy = y; yy < y + h; ++yy) {
                for (int xx = x; xx < x + w; ++xx) {
                    visible += picture->alphaAt(xx, yy) > 0 ? 1 : 0;
                }
            }
            EXPECT_GT(visible, 0) << "glyph " << id << " is empty on the page";
        }
    }
    // Compares distinct ids, so a repeated glyph also makes the declared count disagree.
    EXPECT_EQ(declared, static_cast<int>(ids.size()));
    for (const char c : std::string("0123456789 ABCXYZabcxyz.,:!?+-%/")) {
        EXPECT_EQ(ids.count(c), 1u) << "no glyph for '" << c << "'";
    }
}

// Each name becomes its own test instance; a new font of the pack is covered by adding it here.
INSTANTIATE_TEST_SUITE_P(Pack, BitmapFont, ::testing::Values("MyFont.fnt", "font.fnt"));

}  // namespace
}  // namespace assets_test
