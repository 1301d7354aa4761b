// petal/label_bmfont.h - a label drawn with a bitmap font (petal/bmfont.h): one sprite per glyph.
//
// The label is a node whose children are glyph sprites, each showing its glyph's rectangle of a
// page texture (loaded through the texture cache from the font's folder). Glyphs of one page
// share one texture, so the renderer draws a whole label in one call per page.
//
// Layout, in the label's own units (one unit per page pixel; scale the node to resize): lines
// are lineHeight apart, the first line's top at the top of the box; "\n" starts a new line;
// each glyph sits at the pen plus its offsets and moves the pen by its advance plus the kerning
// of the pair it ends. With a line width above 0, a line that would grow past it is broken at
// its last space (the space is dropped); a word longer than the width stays whole. Lines are
// placed across the box by the alignment. The content size is the text box: the widest line by
// the number of lines x lineHeight ((0, 0) for empty text). The anchor is the centre.
//
// Code points the font lacks are skipped, each logged once per label ("petal.label"); malformed
// UTF-8 bytes count as U+FFFD. Colour and opacity reach every glyph. setString reuses the glyph
// sprites it made before: a label whose text changes every frame allocates only when its text
// grows past its longest so far. A font that cannot be loaded gives a label that shows nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "petal/node.h"
#include "petal/ref_ptr.h"
#include "petal/text_alignment.h"

namespace petal {

class BMFont;
class Sprite;
class Texture;

class LabelBMFont : public Node {
  public:
    /// A label showing `text` (UTF-8) in the font of file `fontFile` (asset name or a path
    /// FileUtils accepts), broken at spaces beyond `lineWidth` units (0: only at "\n"),
    /// autoreleased; never null. A font that cannot be loaded gives an empty label (logged).
    static LabelBMFont* create(std::string_view text, std::string_view fontFile,
                               float lineWidth = 0.0f,
                               TextAlignment alignment = TextAlignment::Left);

    /// Use create(); public so that createNode can allocate it.
    LabelBMFont();
    /// Loads `fontFile` and lays out `text`; false (logged, empty label) when the font is
    /// missing or damaged.
    bool initWithFont(std::string_view text, std::string_view fontFile, float lineWidth,
                      TextAlignment alignment);

    /// The text shown, as given.
    const std::string& string() const { return text_; }
    /// Shows `text` (UTF-8); does nothing when it equals the text shown.
    void setString(std::string_view text);
    /// Width beyond which lines are broken at spaces, units; 0 turns breaking off. A negative
    /// or NaN width is refused (logged).
    void setLineWidth(float lineWidth);
    /// Width beyond which lines break at spaces, units; 0 when lines break only at "\n".
    float lineWidth() const { return lineWidth_; }
    /// Places the lines across the box (Left unless set).
    void setAlignment(TextAlignment alignment);
    /// How lines are placed across the box.
    TextAlignment alignment() const { return alignment_; }

    /// Tints every glyph.
    void setColor(Color3B color) override;
    /// Sets the opacity of every glyph.
    void setOpacity(uint8_t opacity) override;

    /// The font shown (the empty font when loading failed); owned by the label and the cache.
    const BMFont& font() const { return *font_; }
    /// Number of glyph sprites showing the current text (glyphs with a picture; a space has
    /// none).
    size_t glyphCount() const { return shown_; }
    /// Glyph sprite `index` (0 .. glyphCount() - 1) in text order, or null out of range. Owned
    /// by the label.
    Sprite* glyphSprite(size_t index) const;

  protected:
    ~LabelBMFont() override;

  private:
    void layOut();
    void breakLines();
    Sprite* spriteAt(size_t index);
    void reportMissing(uint32_t codePoint);

    std::string text_;
    float lineWidth_ = 0.0f;
    TextAlignment alignment_ = TextAlignment::Left;
    std::shared_ptr<const BMFont> font_;
    std::vector<RefPtr<Texture>> pages_;
    std::vector<RefPtr<Sprite>> sprites_;  // all made so far; the first shown_ are in use
    size_t shown_ = 0;
    std::vector<uint32_t> codePoints_;  // reused between layouts
    std::vector<float> lineWidths_;     // reused between layouts
    std::vector<size_t> glyphLines_;    // line of each sprite in use, reused
    std::vector<uint32_t> reported_;    // code points already logged as missing
};

}  // namespace petal
