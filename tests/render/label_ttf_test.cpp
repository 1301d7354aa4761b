/*
 * Checks LabelTTF against text that Pango lays out and draws inside the test. ReferenceLayout
 * supplies the expected width, height, glyph count and picture, and the labels' boxes, textures
 * and pixels are compared with them. The LabelTTFLayout tests look at sizes, render counts,
 * refusals and font lookup without drawing. The LabelTTFDrawn tests draw a label into a
 * RenderTexture, read the pixels back and compare them with the reference image or with an
 * expected colour or position. Sizes are compared with small tolerances because a label's box is
 * rounded to whole units while Pango's extents are fractional.
 */
#include "petal/label_ttf.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "label_test_support.h"
#include "petal/autorelease_pool.h"
#include "petal/pango_text_rasterizer.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/texture.h"
#include "support/log_capture.h"

namespace petal {
namespace {

using test::LogCapture;

// Words whose shaped form differs from their letters set one by one: Arabic joins its letters,
// Devanagari builds conjuncts ("क्ष", "त्र") from consonant + virama + consonant.
const char* const kArabicWord = "مرحبا";
const char* const kArabicFamily = "Noto Sans Arabic";
const char* const kHindiWord = "क्षत्रिय";
const char* const kHindiFamily = "Noto Sans Devanagari";
// The em size in design units. Labels and reference layouts must use the same value, or their
// boxes can't be compared.
constexpr float kSize = 40.0f;

// ---- Reference layouts, made by Pango here with a font map of the test's own ----------------

struct Reference {
    // Both extents are Pango units divided by PANGO_SCALE, so they keep their fractions; the tests
    // round them up before comparing them with a label's box.
    double width = 0;   // logical width, design units
    double height = 0;  // logical height
    int glyphs = 0;     // glyphs of the first line after shaping
    // Stays empty unless measure() is called with render set.
    Image image;        // white text, straight alpha, logical box
};

// Owns a font map and a context made from it. Every measurement goes through this one context, so
// all reference layouts share the same rendering options.
class ReferenceLayout {
  public:
    ReferenceLayout() : map_(pango_cairo_font_map_new()) {
        context_ = pango_font_map_create_context(map_);
        // The context takes its own copy of these options, which is why they can be destroyed as
        // soon as they are set.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        // With metric hinting off, glyph advances are not rounded to whole pixels, so widths scale
        // with the font size and can be compared after a single rounding at the end.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
    }
    ~ReferenceLayout() {
        g_object_unref(context_);
        g_object_unref(map_);
    }
    // A copy would hold the same two pointers and release them a second time in its destructor.
    ReferenceLayout(const ReferenceLayout&) = delete;
    ReferenceLayout& operator=(const ReferenceLayout&) = delete;

    // Lays out the text without a width limit, so lines break at newlines and nowhere else. The
    // picture costs a surface and a pixel loop, so it is made on request.
    Reference measure(const std::string& text, const char* family, float size,
                      bool render = false) const {
        PangoLayout* layout = pango_layout_new(context_);
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, family);
        // An absolute size is in device units, not points, so no screen resolution enters the
        // result: a size of 40 gives an em of 40 pixels.
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        // Centring has no effect on the extents of a single line, but it decides where shorter
        // lines sit in a rendered image.
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        pango_layout_set_text(layout, text.c_str(), -1);

        Reference out;
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        out.width = static_cast<double>(logical.width) / PANGO_SCALE;
        out.height = static_cast<double>(logical.height) / PANGO_SCALE;
        // The line and its runs belong to the layout, so they must be read before the layout is
        // released below.
        const PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
        // A line is split into runs wherever the font or script changes, so the glyph count is the
        // sum over the runs.
        for (const GSList* run = line->runs; run != nullptr; run = run->next) {
            out.glyphs += static_cast<const PangoGlyphItem*>(run->data)->glyphs->num_glyphs;
        }
        if (render) {
            out.image = renderLayout(layout, logical);
        }
        g_object_unref(layout);
        return out;
    }

    // The width the word would have if every letter kept its isolated form: each code point laid
    // out on its own.
    double unshapedWidth(const std::string& text, const char* family, float size) const {
        // Each code point is measured as a text of its own, so no letter has a neighbour to join.
        // For the five-letter Arabic word this adds up five separate layouts.
        double sum = 0;
        const char* p = text.c_str();
        while (*p != '\0') {
            // Steps over one whole UTF-8 sequence, two bytes for an Arabic letter and three for a
            // Devanagari one. The text must be valid UTF-8, since the step is taken from the lead
            // byte alone.
            const char* next = g_utf8_next_char(p);
            sum += measure(std::string(p, next), family, size).width;
            p = next;
        }
        return sum;
    }

  private:
    static Image renderLayout(PangoLayout* layout, const PangoRectangle& logical) {
        // Rounded up so that a fractional last column or row still gets a pixel: a width of 80.3
        // becomes 81.
        const int wide =
            static_cast<int>(std::ceil(static_cast<double>(logical.width) / PANGO_SCALE));
        const int high =
            static_cast<int>(std::ceil(static_cast<double>(logical.height) / PANGO_SCALE));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, wide, high);
        cairo_t* cairo = cairo_create(surface);
        cairo_set_source_rgb(cairo, 1, 1, 1);
        // Moves the logical box's left edge to column 0, so that pixel columns can be compared
        // directly with those of a drawn label.
        cairo_move_to(cairo, -static_cast<double>(logical.x) / PANGO_SCALE, 0);
        pango_cairo_show_layout(cairo, layout);
        cairo_destroy(cairo);
        // Cairo may still hold drawing back; the flush completes it before the bytes are read
        // directly.
        cairo_surface_flush(surface);
        Image image = Image::blank(wide, high);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Rows may be padded, so the row offset has to use the stride and not the width times
        // four.
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < high; ++y) {
            for (int x = 0; x < wide; ++x) {
                // ARGB32 stores each pixel as one 32-bit word in native byte order, so alpha is
                // the top byte of the word on every platform. Copying the word out avoids picking
                // a byte by position.
                uint32_t argb = 0;
                std::memcpy(&argb, data + y * stride + x * 4, 4);
                // Cairo's colours are premultiplied, so half-covered white is stored as grey.
                // Setting full white and keeping the alpha turns it back into straight alpha.
                image.setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(argb >> 24)});
            }
        }
        cairo_surface_destroy(surface);
        return image;
    }

    PangoFontMap* map_;
    PangoContext* context_;
};

int codePointCount(const std::string& text) {
    return static_cast<int>(g_utf8_strlen(text.c_str(), -1));
}

// Columns and rows that hold a pixel with alpha above `threshold`.
struct InkBox {
    // The starting values lie outside any image, so the first inked pixel replaces all four. A
    // maxX still at -1 means that nothing was found.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
    // Both edges are inclusive: ink from column 3 to column 7 is 5 wide.
    int width() const { return empty() ? 0 : maxX - minX + 1; }
};

// The default threshold skips the faint edge pixels of antialiasing, which would otherwise move
// the box by a pixel with small differences in coverage.
InkBox inkBox(const Image& image, int threshold = 64) {
    InkBox box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelAt(x, y).a > threshold) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
    }
    return box;
}

// ---- Layout (no drawing) ---------------------------------------------------------------------

class LabelTTFLayout : public test::TextAssetsTest {
  protected:
    // Built anew for each test, along with the fixture object.
    ReferenceLayout reference_;
};

TEST_F(LabelTTFLayout, ArabicAndHindiAreShapedLikePangosOwnLayout) {
    const struct {
        const char* word;
        const char* family;
    } words[] = {{kArabicWord, kArabicFamily}, {kHindiWord, kHindiFamily}};
    for (const auto& w : words) {
        const Reference shaped = reference_.measure(w.word, w.family, kSize);
        const double unshaped = reference_.unshapedWidth(w.word, w.family, kSize);
        // The reference itself must tell shaping from its absence, or the test proves nothing.
        ASSERT_GT(std::fabs(shaped.width - unshaped), 5.0) << w.word;

        // The labels are not deleted here; the fixture's TearDown drains the autorelease pool.
        const LabelTTF* label = LabelTTF::create(w.word, w.family, kSize);
        // If the family resolved to another one, label and reference could agree on a substitute
        // font and the comparison would say little about this script.
        EXPECT_EQ(PangoTextRasterizer::instance().resolveFamily(w.family), w.family);
        EXPECT_EQ(label->missingGlyphCount(), 0) << w.word;
        EXPECT_NEAR(label->contentSize().width, std::ceil(shaped.width), 1.0) << w.word;
        // Closeness to the shaped width alone could be chance; the label must also stay clear of
        // the width that unjoined letters would give.
        EXPECT_GT(std::fabs(label->contentSize().width - unshaped), 4.0) << w.word;
        EXPECT_NEAR(label->contentSize().height, std::ceil(shaped.height), 1.0) << w.word;
    }
    // Conjuncts: fewer glyphs than code points once shaped.
    const Reference hindi = reference_.measure(kHindiWord, kHindiFamily, kSize);
    // The word has eight code points, so shaping must leave seven glyphs or fewer.
    EXPECT_LT(hindi.glyphs, codePointCount(kHindiWord));
}

TEST_F(LabelTTFLayout, ChineseJapaneseAndKoreanFindInstalledFontsThroughFallback) {
    // "Carter One" is not installed here: every letter must still come from some font.
    for (const char* text : {"你好世界", "こんにちは", "안녕하세요", "Score 12"}) {
        const LabelTTF* label = LabelTTF::create(text, "Carter One", 30.0f);
        EXPECT_EQ(label->missingGlyphCount(), 0) << text;
        // More than one em wide, so more than a single letter was set.
        EXPECT_GT(label->contentSize().width, 30.0f) << text;
        EXPECT_FALSE(label->texture()->isEmpty()) << text;
    }
}

TEST_F(LabelTTFLayout, LinesAndSizeSetTheBox) {
    const Reference one = reference_.measure("Ag", "DejaVu Sans", kSize);
    const Reference three = reference_.measure("Ag\nAg\nAg", "DejaVu Sans", kSize);
    const LabelTTF* single = LabelTTF::create("Ag", "DejaVu Sans", kSize);
    const LabelTTF* triple = LabelTTF::create("Ag\nAg\nAg", "DejaVu Sans", kSize);
    EXPECT_NEAR(single->contentSize().height, std::ceil(one.height), 1.0);
    EXPECT_NEAR(triple->contentSize().height, std::ceil(three.height), 1.0);
    // Each box is rounded up separately, so the error triples. With a line of 46.2 units, one line
    // gives 47 and three times that is 141, while three lines give 138.6, rounded to 139.
    EXPECT_NEAR(triple->contentSize().height, 3 * single->contentSize().height, 3.0);
    // The widest line sets the width, so repeating the same line must not change it.
    EXPECT_NEAR(triple->contentSize().width, single->contentSize().width, 1.0);

    // The size is the em size in units: double it and the box doubles.
    const LabelTTF* twice = LabelTTF::create("Ag", "DejaVu Sans", 2 * kSize);
    EXPECT_NEAR(twice->contentSize().height, 2 * single->contentSize().height, 2.0);
    EXPECT_NEAR(twice->contentSize().width, 2 * single->contentSize().width, 2.0);
    EXPECT_GT(single->contentSize().height, kSize);  // the font's line spacing exceeds the em

    LabelTTFDesc boxed;
    boxed.text = "one two three four five six seven";
    boxed.fontFamily = "DejaVu Sans";
    boxed.fontSize = 20.0f;
    // A height of 0 leaves the height free: the width is fixed and makes the text wrap, and the
    // box grows downwards with the lines.
    boxed.dimensions = {120.0f, 0.0f};
    const LabelTTF* wrapped = LabelTTF::createWithDesc(boxed);
    EXPECT_EQ(wrapped->contentSize().width, 120.0f);
    EXPECT_GT(wrapped->contentSize().height, 3 * 20.0f) << "wrapped onto several lines";
    // With both dimensions given, the box is exactly that size, whatever height the wrapped text
    // needs.
    boxed.dimensions = {120.0f, 50.0f};
    EXPECT_EQ(LabelTTF::createWithDesc(boxed)->contentSize(), (Size{120.0f, 50.0f}));
}

TEST_F(LabelTTFLayout, RendersOnlyWhenWhatDecidesThePictureChanges) {
    LabelTTF* label = LabelTTF::create("60", "DejaVu Sans", 30.0f);
    EXPECT_EQ(label->renderCount(), 1);
    // None of these four calls may render again: the string and size are unchanged, and colour and
    // opacity are applied when the label is drawn.
    label->setString("60");
    label->setColor({255, 255, 0});
    label->setOpacity(10);
    label->setFontSize(30.0f);
    EXPECT_EQ(label->renderCount(), 1);
    const float narrow = label->contentSize().width;
    label->setString("59 seconds");
    EXPECT_EQ(label->renderCount(), 2);
    EXPECT_EQ(label->string(), "59 seconds");
    EXPECT_GT(label->contentSize().width, narrow);
    label->setAlignment(TextAlignment::Left);
    label->setFontFamily("DejaVu Serif");
    // Two renders so far plus one each for the alignment and the family. This relies on a new
    // label not being left-aligned already.
    EXPECT_EQ(label->renderCount(), 4);

    label->setString("");
    EXPECT_EQ(label->contentSize().width, 0.0f);
    EXPECT_TRUE(label->texture()->isEmpty());
}

TEST_F(LabelTTFLayout, BadArgumentsAreRefusedAndLeaveTheLabelAsItWas) {
    LabelTTF* label = LabelTTF::create("ok", "DejaVu Sans", 30.0f);
    const Size size = label->contentSize();
    // Captures from here on, so the count below covers just the refused calls.
    LogCapture log;
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is a plain "(" and can't continue it.
    EXPECT_FALSE(label->setString("bad \xC3\x28 bytes"));
    // The explicit length of 10 keeps the zero byte and what follows. Without it the string would
    // end at "nul", which is valid text.
    EXPECT_FALSE(label->setString(std::string("nul\0inside", 10)));
    EXPECT_FALSE(label->setFontSize(0.0f));
    // NaN fails every ordered comparison, so a check such as "size <= 0" would let it through.
    EXPECT_FALSE(label->setFontSize(NAN));
    EXPECT_FALSE(label->setFontSize(5000.0f));
    EXPECT_FALSE(label->setFontFamily(""));
    EXPECT_FALSE(label->setFontFamily("tab\tname"));
    EXPECT_FALSE(label->setDimensions({-1.0f, 0.0f}));
    EXPECT_FALSE(label->setDimensions({INFINITY, 0.0f}));
    // Nine refused calls, one message each.
    EXPECT_EQ(log.count("petal.label"), 9u);
    EXPECT_EQ(label->string(), "ok");
    EXPECT_EQ(label->fontSize(), 30.0f);
    EXPECT_EQ(label->contentSize(), size);
    EXPECT_EQ(label->renderCount(), 1);

    const LabelTTF* refused = LabelTTF::create("x", "DejaVu Sans", -4.0f);
    // A refused description still yields a label, an empty one, so callers of create get no null
    // here.
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->string().empty());

    LabelTTFDesc huge;
    huge.text = "wide";
    huge.fontSize = 1000.0f;
    huge.dimensions = {9000.0f, 10.0f};
    // Drops the earlier messages, so the match below can come from this label alone.
    log.clear();
    const LabelTTF* tooBig = LabelTTF::createWithDesc(huge);
    EXPECT_TRUE(log.has("petal.label", "too big"));
    EXPECT_TRUE(tooBig->texture()->isEmpty());
    // The requested box is kept although there is no picture, so a layout built around the label
    // stays in place.
    EXPECT_EQ(tooBig->contentSize(), (Size{9000.0f, 10.0f}));
}

TEST_F(LabelTTFLayout, AFontConfigFileAddsAliasesAndABadOneChangesNothing) {
    const char* alias = "Petal Test Rounded";
    // Must run before the file is added: it shows that the alias comes from the file and not from
    // the installed fonts.
    EXPECT_NE(PangoTextRasterizer::instance().resolveFamily(alias), "Comic Neue");
    ASSERT_TRUE(PangoTextRasterizer::instance().addFontConfigFile("alias.conf"));
    EXPECT_EQ(PangoTextRasterizer::instance().resolveFamily(alias), "Comic Neue");
    EXPECT_EQ(PangoTextRasterizer::instance().resolveFamily(kArabicFamily), kArabicFamily)
        << "system fonts stay";

    LogCapture log;
    EXPECT_FALSE(PangoTextRasterizer::instance().addFontConfigFile("broken.conf"));
    EXPECT_FALSE(PangoTextRasterizer::instance().addFontConfigFile("no-such.conf"));
    EXPECT_FALSE(PangoTextRasterizer::instance().addFontConfigFile("/etc/fonts/fonts.conf"))
        << "outside the assets";
    EXPECT_EQ(log.count("petal.label"), 3u);
    // The failed loads must leave the earlier alias in force.
    EXPECT_EQ(PangoTextRasterizer::instance().resolveFamily(alias), "Comic Neue");
}

// ---- Drawn -----------------------------------------------------------------------------------

class LabelTTFDrawn : public test::GlTest {
  protected:
    // Draws `label` with its box's lower-left corner at the origin of a box-sized target.
    Image draw(LabelTTF* label) {
        const Size box = label->contentSize();
        RenderTexture* target =
            RenderTexture::create(static_cast<int>(box.width), static_cast<int>(box.height));
        // The label is placed by its centre, so half the box in each direction puts its lower-left
        // corner at the origin.
        label->setPosition({box.width / 2, box.height / 2});
        // Cleared to transparent, so any alpha read back comes from the text.
        target->beginAndClear(0, 0, 0, 0);
        label->visit(*renderer_, Affine::identity());
        target->end();
        return target->readImage();
    }

    ReferenceLayout reference_;
};

// Share of pixels whose alpha differs from the reference's by more than 2.
double alphaMismatch(const Image& got, const Image& want) {
    // Images of different size count as a complete mismatch, which also keeps the loop below from
    // reading outside the smaller one.
    if (got.width() != want.width() || got.height() != want.height()) {
        return 1.0;
    }
    int off = 0;
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            // A difference of up to 2 out of 255 is put down to rounding on the way through the
            // texture and the blend.
            off += std::abs(got.pixelAt(x, y).a - want.pixelAt(x, y).a) > 2 ? 1 : 0;
        }
    }
    return static_cast<double>(off) / (got.width() * got.height());
}

// The first pixel with the highest alpha.
Color4B strongestPixel(const Image& image) {
    Color4B strongest;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A fully covered pixel shows the text colour without any antialiasing, which makes it
            // the one to compare with the tint.
            if (image.pixelAt(x, y).a > strongest.a) {
                strongest = image.pixelAt(x, y);
            }
        }
    }
    return strongest;
}

TEST_F(LabelTTFDrawn, ShapedArabicAndHindiPixelsMatchPangosRendering) {
    for (const auto& [word, family] :
         {std::pair{kArabicWord, kArabicFamily}, std::pair{kHindiWord, kHindiFamily}}) {
        const Reference want = reference_.measure(word, family, kSize, true);
        const Image got = draw(LabelTTF::create(word, family, kSize));
        const InkBox ink = inkBox(got);
        // Has to stop here when nothing was drawn, since the box edges would still hold their
        // starting values.
        ASSERT_FALSE(ink.empty()) << word << " drew nothing";
        EXPECT_GT(ink.width(), 40) << word;
        const InkBox wantInk = inkBox(want.image);
        EXPECT_NEAR(ink.minX, wantInk.minX, 1) << word;
        EXPECT_NEAR(ink.maxX, wantInk.maxX, 1) << word;
        // Fewer than one pixel in a hundred may differ: 40 of the 5000 pixels in a 100 by 50 image
        // make 0.008 and pass.
        EXPECT_LT(alphaMismatch(got, want.image), 0.01) << word;
        EXPECT_TRUE(test::near(strongestPixel(got), {255, 255, 255, 255}, 2)) << "white text";
    }
}

TEST_F(LabelTTFDrawn, TintColoursTheTextAndLinesAlignAcrossTheBox) {
    LabelTTF* label = LabelTTF::create("Score", "DejaVu Sans", 40.0f);
    label->setColor({255, 0, 0});
    EXPECT_TRUE(test::near(strongestPixel(draw(label)), {255, 0, 0, 255}, 2));

    // A short line under a long one: left, centred or right within the box, also for Arabic.
    const struct {
        TextAlignment alignment;
        // With the tolerance of 0.1 used below, left accepts 0 to 0.2, centre 0.4 to 0.6 and right
        // 0.8 to 1, so no position passes for two alignments.
        float share;  // where the short line's ink centre sits across the box
    } cases[] = {
        {TextAlignment::Left, 0.1f}, {TextAlignment::Center, 0.5f}, {TextAlignment::Right, 0.9f}};
    // The long first line sets the box width and leaves the short one room to move. Left means the
    // left side of the box for Arabic too, although it reads from right to left.
    for (const char* text : {"iiiiiiiiiiiiiiiiiiiiii\nW", "ببببببببببببببببببب\nب"}) {
        for (const auto& c : cases) {
            LabelTTFDesc desc;
            desc.text = text;
            desc.fontFamily = "Noto Sans Arabic";
            desc.fontSize = 30.0f;
            desc.alignment = c.alignment;
            const Image image = draw(LabelTTF::createWithDesc(desc));
            // Keeps the bottom half, which holds the second line, because the long first line
            // would otherwise fill the ink box. At a height of 91 this takes rows 46 to 90.
            Image lower = Image::blank(image.width(), image.height() / 2);
            for (int y = 0; y < lower.height(); ++y) {
                for (int x = 0; x < lower.width(); ++x) {
                    lower.setPixel(x, y, image.pixelAt(x, y + image.height() - lower.height()));
                }
            }
            const InkBox ink = inkBox(lower);
            ASSERT_FALSE(ink.empty());
            // The midpoint of the ink as a share of the box width: columns 90 to 109 in a box of
            // 200 give 99.5 / 200, about 0.5.
            const float centre =
                0.5f * static_cast<float>(ink.minX + ink.maxX) / static_cast<float>(image.width());
            EXPECT_NEAR(centre, c.share, 0.1f)
                << text << " alignment " << static_cast<int>(c.alignment);
        }
    }
}

}  // namespace
}  // namespace petal
