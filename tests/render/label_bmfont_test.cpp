/*
 * Checks where a bitmap-font label puts its glyphs, first by numbers and then by pixels. The
 * layout tests read positions, sizes and texture rectangles from the glyph sprites, with y growing
 * upward from the bottom of the label's box. They also fix how sprites are reused when the text
 * changes and how bad fonts, characters and widths are handled. The drawn tests render a label
 * into a texture of the size of its box and compare pixels, whose rows count downward from the
 * top.
 */
#include "petal/label_bmfont.h"

#include <gtest/gtest.h>

#include <vector>

#include "gl_fixture.h"
#include "label_test_support.h"
#include "petal/autorelease_pool.h"
#include "petal/bmfont.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "support/log_capture.h"

namespace petal {
namespace {

using test::LogCapture;

// The fixture font (tests/data/text/make_digits.py): line height 14; every digit has offsets
// (1, 2) and is 10 high; '1' is 3 wide with advance 5, the others 5 wide with advance 7; the
// pair "11" is kerned by -2; a space advances 4.
constexpr float kLine = 14.0f;

struct Placed {
    float centreX;
    float centreY;
    float width;
};

// Walks glyphCount() and not the children, because sprites left over from a longer text stay
// children while hidden.
std::vector<Placed> placements(const LabelBMFont& label) {
    std::vector<Placed> out;
    for (size_t i = 0; i < label.glyphCount(); ++i) {
        const Sprite* sprite = label.glyphSprite(i);
        out.push_back({sprite->position().x, sprite->position().y, sprite->contentSize().width});
    }
    return out;
}

class LabelBMFontLayout : public test::TextAssetsTest {};

TEST_F(LabelBMFontLayout, DigitsSitAtPenPlusOffsetsWithKerning) {
    LabelBMFont* label = LabelBMFont::create("10", "digits.fnt");
    ASSERT_EQ(label->glyphCount(), 2u);
    EXPECT_EQ(label->anchorPoint(), (Vec2{0.5f, 0.5f}));
    // The width is the sum of the advances, 5 + 7, and not the right edge of the last glyph.
    EXPECT_EQ(label->contentSize(), (Size{12.0f, kLine}));
    // Centre = pen + xoffset + width / 2; y = line top - yoffset - height / 2 (top at 14).
    const std::vector<Placed> ten = placements(*label);
    // '1': 0 + 1 + 1.5 = 2.5. The '0' after it starts at pen 5: 5 + 1 + 2.5 = 8.5. Both are
    // centred at y = 14 - 2 - 5 = 7.
    EXPECT_FLOAT_EQ(ten[0].centreX, 2.5f);
    EXPECT_FLOAT_EQ(ten[1].centreX, 8.5f);
    EXPECT_FLOAT_EQ(ten[0].centreY, 7.0f);
    EXPECT_EQ(label->glyphSprite(0)->textureRect(), (Rect{{6, 0}, {3, 10}}));
    EXPECT_EQ(label->glyphSprite(1)->textureRect(), (Rect{{0, 0}, {5, 10}}));
    EXPECT_EQ(label->glyphSprite(2), nullptr);

    label->setString("11");
    const std::vector<Placed> eleven = placements(*label);
    EXPECT_FLOAT_EQ(eleven[1].centreX, 5.5f) << "pen 5, kerning -2, offset 1, half width 1.5";
    // Kerning narrows the box as well: 5 - 2 + 5 = 8.
    EXPECT_EQ(label->contentSize(), (Size{8.0f, kLine}));

    label->setString("");
    EXPECT_EQ(label->glyphCount(), 0u);
    EXPECT_EQ(label->contentSize(), (Size{0.0f, 0.0f}));
}

TEST_F(LabelBMFontLayout, LinesStackDownwardAndAlignAcrossTheWidestLine) {
    const struct {
        TextAlignment alignment;
        // The spare width is 14 - 5 = 9. Right takes all of it; the exact half for Center is 4.5,
        // but the expected shift is the whole number 5.
        float firstLineShift;  // the short line "1" (width 5) in a box 14 wide
    } cases[] = {
        {TextAlignment::Left, 0.0f}, {TextAlignment::Center, 5.0f}, {TextAlignment::Right, 9.0f}};
    for (const auto& c : cases) {
        LabelBMFont* label = LabelBMFont::create("1\n22", "digits.fnt", 0.0f, c.alignment);
        EXPECT_EQ(label->contentSize(), (Size{14.0f, 2 * kLine}));
        const std::vector<Placed> glyphs = placements(*label);
        // The line break itself makes no glyph.
        ASSERT_EQ(glyphs.size(), 3u);
        EXPECT_FLOAT_EQ(glyphs[0].centreX, 2.5f + c.firstLineShift);
        // The first line is the top one: 28 - 7 = 21, with the second line one line height lower
        // at 7.
        EXPECT_FLOAT_EQ(glyphs[0].centreY, 2 * kLine - 7.0f);
        EXPECT_FLOAT_EQ(glyphs[1].centreX, 3.5f);
        EXPECT_FLOAT_EQ(glyphs[1].centreY, kLine - 7.0f);
        EXPECT_FLOAT_EQ(glyphs[2].centreX, 10.5f);
    }
}

TEST_F(LabelBMFontLayout, ALineWidthBreaksAtSpacesButNeverInsideAWord) {
    // "12" is 12 wide and "34" is 14; with the space between them that makes 30, past the limit of
    // 15, so each word gets its own line.
    LabelBMFont* label = LabelBMFont::create("12 34 56", "digits.fnt", 15.0f);
    EXPECT_EQ(label->contentSize(), (Size{14.0f, 3 * kLine}));
    const std::vector<Placed> glyphs = placements(*label);
    // Spaces take up width but make no glyph sprites, which leaves two glyphs a line.
    ASSERT_EQ(glyphs.size(), 6u);
    const float firstCentre[] = {2.5f, 3.5f, 3.5f};  // '1' is narrower than '3' and '5'
    for (size_t line = 0; line < 3; ++line) {
        EXPECT_FLOAT_EQ(glyphs[2 * line].centreX, firstCentre[line])
            << "line " << line << " starts at 0";
        EXPECT_FLOAT_EQ(glyphs[2 * line].centreY, (3 - static_cast<float>(line)) * kLine - 7.0f);
    }

    label->setLineWidth(5.0f);
    label->setString("1234");
    // 5 + 7 + 7 + 7 = 26, well over the limit of 5.
    EXPECT_EQ(label->contentSize(), (Size{26.0f, kLine})) << "one word stays on one line";
    // Zero means no limit, so the text that took three lines now takes one.
    label->setLineWidth(0.0f);
    label->setString("12 34 56");
    EXPECT_EQ(label->contentSize().height, kLine);

    LogCapture log;
    label->setLineWidth(-1.0f);
    // The refused negative width leaves the earlier 0 in force.
    EXPECT_EQ(label->lineWidth(), 0.0f);
    EXPECT_TRUE(log.has("petal.label", "setLineWidth"));
}

TEST_F(LabelBMFontLayout, SetStringReusesGlyphSpritesAndGrowsOnlyPastTheLongestText) {
    LabelBMFont* label = LabelBMFont::create("123", "digits.fnt");
    const std::vector<Node*> before = label->children();
    label->setString("456");
    // The same node pointers in the same order: only what the sprites show has changed.
    EXPECT_EQ(label->children(), before);
    EXPECT_EQ(label->glyphSprite(0)->textureRect().origin.x, 24.0f) << "now shows '4'";

    label->setString("7");
    EXPECT_EQ(label->children(), before);
    EXPECT_EQ(label->glyphCount(), 1u);
    EXPECT_TRUE(before[0]->isVisible());
    EXPECT_FALSE(before[1]->isVisible());
    EXPECT_FALSE(before[2]->isVisible());

    label->setString("98765");
    // Three sprites are reused and two are added behind them.
    EXPECT_EQ(label->childCount(), 5u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(label->children()[i], before[i]);
    }
    for (Node* glyph : label->children()) {
        // The two hidden for "7" must be shown again, not just the new ones.
        EXPECT_TRUE(glyph->isVisible());
    }
}

TEST_F(LabelBMFontLayout, ColourAndOpacityReachEveryGlyphIncludingLaterOnes) {
    LabelBMFont* label = LabelBMFont::create("1", "digits.fnt");
    label->setColor({255, 255, 0});
    label->setOpacity(100);
    label->setString("123");
    for (size_t i = 0; i < label->glyphCount(); ++i) {
        // Only the first sprite can have existed when the colour was set, so the label must pass
        // it on to those made later.
        EXPECT_EQ(label->glyphSprite(i)->color(), (Color3B{255, 255, 0}));
        EXPECT_EQ(label->glyphSprite(i)->opacity(), 100);
    }
    EXPECT_EQ(label->color(), (Color3B{255, 255, 0}));
}

TEST_F(LabelBMFontLayout, MissingGlyphsAreSkippedAndReportedOncePerCodePoint) {
    LogCapture log;
    LabelBMFont* label = LabelBMFont::create("1AA1", "digits.fnt");
    EXPECT_EQ(label->glyphCount(), 2u);
    // The skipped characters do not part the two ones: they still kern as a pair, 5 - 2 + 5 = 8.
    EXPECT_EQ(label->contentSize().width, 8.0f) << "laid out as \"11\"";
    label->setString("A1\xff");  // a stray byte counts as U+FFFD
    // One line for 'A', met three times over two texts, and one for U+FFFD; the record of what was
    // reported outlasts setString.
    EXPECT_EQ(log.count("petal.label"), 2u);
    EXPECT_TRUE(log.has("petal.label", "U+0041"));
    EXPECT_TRUE(log.has("petal.label", "U+FFFD"));
}

TEST_F(LabelBMFontLayout, AFontThatCannotBeLoadedGivesALabelShowingNothing) {
    LogCapture log;
    for (const char* file : {"no-such.fnt", "broken.fnt"}) {
        LabelBMFont* label = LabelBMFont::create("12", file);
        // Creation still gives a label when the font fails, so callers get a usable object that
        // stays empty through later setString calls.
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->font().isEmpty());
        EXPECT_EQ(label->glyphCount(), 0u);
        label->setString("345");
        EXPECT_EQ(label->glyphCount(), 0u);
        EXPECT_TRUE(log.has("petal.label", file));
    }
}

// ---- Drawn -------------------------------------------------------------------------------

class LabelBMFontDrawn : public test::GlTest {
  protected:
    void SetUp() override {
        // The base goes first, since it makes the context current and sets renderer_, which draw
        // uses.
        test::GlTest::SetUp();
        ASSERT_TRUE(FileUtils::shared().setAssetRoot(test::textDataDir()));
    }

    // Draws `label` with its box's lower-left corner at the origin of a box-sized target.
    Image draw(LabelBMFont* label) {
        const Size box = label->contentSize();
        RenderTexture* target =
            RenderTexture::create(static_cast<int>(box.width), static_cast<int>(box.height));
        // The anchor is the label's centre, so half the box size puts its lower-left corner at (0,
        // 0).
        label->setPosition({box.width / 2, box.height / 2});
        // Counters start from zero so that drawCalls_ covers this one drawing.
        renderer_->resetStats();
        target->beginAndClear(0, 0, 0, 0);
        label->visit(*renderer_, Affine::identity());
        target->end();
        drawCalls_ = renderer_->stats().drawCalls;
        return target->readImage();
    }

    int drawCalls_ = 0;
};

// The colour that the page is expected to hold for a digit: red climbs and blue falls by 20 a
// digit, so 0 is {20, 200, 255} and 9 is {200, 200, 75}.
Color4B digitColour(int digit) {
    return {static_cast<uint8_t>(20 + 20 * digit), 200, static_cast<uint8_t>(255 - 20 * digit),
            255};
}

TEST_F(LabelBMFontDrawn, EveryDigitShowsItsOwnGlyphInOneDrawCall) {
    LabelBMFont* label = LabelBMFont::create("0123456789", "digits.fnt");
    // Nine digits advance by 7 and '1' by 5: 63 + 5 = 68.
    ASSERT_EQ(label->contentSize(), (Size{68.0f, kLine}));
    const Image image = draw(label);
    EXPECT_EQ(drawCalls_, 1) << "all glyphs share the page texture";

    // Rows top-down: glyphs cover rows 2..11 (offset 2, height 10).
    float pen = 0.0f;
    for (int digit = 0; digit <= 9; ++digit) {
        const float width = digit == 1 ? 3.0f : 5.0f;
        // For '1' the pen is at 7: 7 + 1 + 1.5 = 9.5, cut to column 9, the middle of the three
        // columns 8 to 10 that it covers.
        const int middle = static_cast<int>(pen + 1.0f + width / 2);
        EXPECT_TRUE(test::near(image.pixelAt(middle, 7), digitColour(digit), 2)) << digit;
        EXPECT_TRUE(test::near(image.pixelAt(middle, 2), digitColour(digit), 2)) << digit;
        EXPECT_EQ(image.pixelAt(middle, 1).a, 0) << "above digit " << digit;
        EXPECT_EQ(image.pixelAt(middle, 12).a, 0) << "below digit " << digit;
        // The x offset of 1 leaves the column at the pen empty.
        EXPECT_EQ(image.pixelAt(static_cast<int>(pen), 7).a, 0) << "gap before " << digit;
        pen += digit == 1 ? 5.0f : 7.0f;
    }
}

TEST_F(LabelBMFontDrawn, TintAndOpacityColourTheGlyphs) {
    LabelBMFont* label = LabelBMFont::create("9", "digits.fnt");
    label->setColor({255, 0, 0});
    const Image tinted = draw(label);
    // '9' is {200, 200, 75}; multiplied by pure red only its red channel is left.
    EXPECT_TRUE(test::near(tinted.pixelAt(3, 7), {200, 0, 0, 255}, 2));

    label->setColor(Color3B::white());
    label->setOpacity(128);
    const Image faded = draw(label);
    // The colour channels stay at full strength beside alpha 128, so the image read back has
    // straight alpha; premultiplied, 200 would be near 100.
    EXPECT_TRUE(test::near(faded.pixelAt(3, 7), {200, 200, 75, 128}, 3));
}

}  // namespace
}  // namespace petal
