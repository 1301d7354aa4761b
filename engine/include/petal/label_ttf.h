// petal/label_ttf.h - a label drawn from outline fonts: the text laid out, shaped and rendered
// into one texture, shown as a sprite.
//
// Layout, shaping and fonts belong to the shared text rasterizer (petal/text_rasterizer.h): Pango
// on the desktop, the Java host on a device. Both shape scripts that join or reorder letters:
// Arabic runs right to left with its joined letter forms, Devanagari forms its conjuncts, and
// Chinese, Japanese and Korean draw from fonts that have them. "\n" starts a new line. The whole
// text reads in the direction of its first letter that has one (right to left for Arabic);
// alignment stays absolute, so Left is the box's left edge in any script. The family name
// ("Carter One", "Cars") is the rasterizer's to resolve; letters the chosen font lacks are taken
// from other fonts.
//
// Size. The font size is the em size in design units (one unit is one texture pixel), as a
// point size at 72 dpi: with most fonts capitals are about 0.7 x the size tall and lines are
// about 1.2 x the size apart (the font's own line spacing). The content size is the text box: the
// widest line by the height of all lines, or the given dimensions: with a width, lines wrap at
// word boundaries (inside a word only when one word is wider than the box); with a height, the
// text starts at the top of the box and whatever falls below it is cut off.
//
// Colour. The text is rendered white (alpha carries the coverage); the node's colour tints it and
// its opacity fades it, as for any sprite. The picture is asked for only when the text, font,
// size, dimensions or alignment change, and through the text cache (petal/text_cache.h), so a
// label shown before is not drawn again; colour and opacity changes cost nothing.
//
// Failures log under "petal.label" and leave the label as it was: malformed UTF-8 text, a size
// that is not in (0, kMaxFontSize], a box too big for a texture (the label then shows nothing).
// Not thread-safe; used from the thread that runs the director.
#pragma once

#include <string>
#include <string_view>

#include "petal/label_ttf_desc.h"
#include "petal/sprite.h"

namespace petal {

class LabelTTF : public Sprite {
  public:
    /// Largest font size accepted, design units.
    static constexpr float kMaxFontSize = 1024.0f;

    /// A centred label of `text` in `fontFamily` at `fontSize` units, autoreleased; never null
    /// (bad arguments give an empty label, logged).
    static LabelTTF* create(std::string_view text, std::string_view fontFamily, float fontSize);
    /// A label described by `desc`, autoreleased; never null (bad fields give an empty label,
    /// logged).
    static LabelTTF* createWithDesc(const LabelTTFDesc& desc);

    /// Use create(); public so that createNode can allocate it.
    LabelTTF();
    /// Renders `desc`; false (logged) when a field is out of range, and the label is then empty.
    bool initWithDesc(const LabelTTFDesc& desc);

    /// The text shown.
    const std::string& string() const { return desc_.text; }
    /// Shows `text` (UTF-8), re-rendering only when it differs; false (logged, unchanged) for
    /// malformed UTF-8.
    bool setString(std::string_view text);
    /// The family name asked for.
    const std::string& fontFamily() const { return desc_.fontFamily; }
    /// Changes the family; false (logged) for an empty name or one with control characters.
    bool setFontFamily(std::string_view fontFamily);
    /// Em size, design units.
    float fontSize() const { return desc_.fontSize; }
    /// Changes the size; false (logged, unchanged) outside (0, kMaxFontSize] or NaN.
    bool setFontSize(float fontSize);
    /// The box asked for; a zero side follows the text.
    Size dimensions() const { return desc_.dimensions; }
    /// Changes the box (see LabelTTFDesc::dimensions); false (logged) for negative or NaN sides.
    bool setDimensions(Size dimensions);
    /// How lines are placed across the box (Center unless set).
    TextAlignment alignment() const { return desc_.alignment; }
    /// Changes the alignment, re-rendering when it differs.
    void setAlignment(TextAlignment alignment);
    /// Everything that decides the picture.
    const LabelTTFDesc& desc() const { return desc_; }

    /// Number of times the label asked for a new picture (tests, benchmarks); a picture the
    /// text cache held counts too.
    int renderCount() const { return renderCount_; }
    /// Characters of the text that no font has, drawn as boxes (0 when every character found a
    /// font, or when the rasterizer cannot tell). Logged when above 0.
    int missingGlyphCount() const { return missingGlyphs_; }

  protected:
    ~LabelTTF() override;

  private:
    bool apply(const LabelTTFDesc& desc);
    // Applies `value` to one field, rendering only when it differs from the field's value.
    template <class T>
    bool changeField(T LabelTTFDesc::*field, T value);
    void render();

    LabelTTFDesc desc_;
    int renderCount_ = 0;
    int missingGlyphs_ = 0;
};

}  // namespace petal
