// petal/label_ttf.h - a label drawn from outline fonts: the text laid out, shaped and rendered
// into one texture, shown as a sprite.
//
// Layout and shaping are Pango's (with HarfBuzz), so scripts that join or reorder letters come
// out right: Arabic runs right to left with its joined letter forms, Devanagari forms its
// conjuncts, and Chinese, Japanese and Korean draw from the installed CJK fonts. "\n" starts a
// new line. The whole text reads in the direction of its first letter that has one (right to
// left for Arabic); alignment stays absolute, so Left is the box's left edge in any script.
//
// Fonts. The family name ("Carter One", "Cars") is resolved through fontconfig: an installed
// family of that name, or one a fontconfig file aliases to it, or else fontconfig's default;
// letters the chosen font lacks are taken from other installed fonts. An asset pack can ship a
// fontconfig file of its own (aliases, font folders) and load it with addFontConfigFile().
//
// Size. The font size is the em size in design units (one unit is one texture pixel), as a
// point size at 72 dpi: with most fonts capitals are about 0.7 x the size tall and lines are
// about 1.2 x the size apart (the font's own line spacing). The content size is the text box: the
// widest line by the height of all lines, or the given dimensions: with a width, lines wrap at
// word boundaries (inside a word only when one word is wider than the box); with a height, the
// text starts at the top of the box and whatever falls below it is cut off.
//
// Colour. The text is rendered white (alpha carries the coverage); the node's colour tints it and
// its opacity fades it, as for any sprite. The texture is re-rendered only when the text, font,
// size, dimensions or alignment change; colour and opacity changes cost nothing.
//
// Failures log under "petal.label" and leave the label as it was: malformed UTF-8 text, a size
// that is not in (0, kMaxFontSize], a box too big for a texture (the label then shows nothing).
// Not thread-safe; used from the thread that runs the director.
#pragma once

#include <string>
#include <string_view>

#include "petal/sprite.h"
#include "petal/text_alignment.h"

namespace petal {

/// Everything that decides a TTF label's picture. A default-built value is an empty label in the
/// default family at 24 units, centred.
struct LabelTTFDesc {
    std::string text;                                 ///< UTF-8; "\n" breaks lines
    std::string fontFamily = "Sans";                  ///< fontconfig family name
    float fontSize = 24.0f;                           ///< em size, design units, (0, kMaxFontSize]
    Size dimensions;                                  ///< box; 0 width: as wide as the text (no
                                                      ///< wrapping), 0 height: as tall as the text
    TextAlignment alignment = TextAlignment::Center;  ///< lines across the box
};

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

    /// Loads the fontconfig file `nameOrPath` (asset name or a path FileUtils accepts) on top of
    /// the system configuration, for every label made or re-rendered afterwards. Files loaded
    /// before stay loaded. False (logged, fonts unchanged) when it is missing or fontconfig
    /// refuses it.
    static bool addFontConfigFile(std::string_view nameOrPath);
    /// The installed family that `fontFamily` resolves to at `fontSize` (after aliases and
    /// fallback), e.g. for checking an asset pack's aliases.
    static std::string resolveFamily(std::string_view fontFamily, float fontSize = 24.0f);

    /// Use create(); public so that createNode can allocate it.
    LabelTTF();
    /// Renders `desc`; false (logged) when a field is out of range, and the label is then empty.
    bool initWithDesc(const LabelTTFDesc& desc);

    /// The text shown.
    const std::string& string() const { return desc_.text; }
    /// Shows `text` (UTF-8), re-rendering only when it differs; false (logged, unchanged) for
    /// malformed UTF-8.
    bool setString(std::string_view text);
    /// The family name asked for (see resolveFamily for the one drawn).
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

    /// Number of times the texture was rendered (tests, benchmarks).
    int renderCount() const { return renderCount_; }
    /// Characters of the text that no installed font has, drawn as boxes (0 when every
    /// character found a font). Logged when above 0.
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
