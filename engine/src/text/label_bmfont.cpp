/*
 * Shows text as one child sprite per visible glyph, cut from the page textures of a bitmap font.
 * Changes to the text, line width or alignment end in layOut(), which decodes the text, wraps it
 * if a line width is set, places the glyphs and then aligns the lines. Sprites are pooled: the
 * first shown_ of them are in use, the rest stay hidden until a longer text needs them. The font
 * and its pages must be set before layOut() runs.
 */
#include "petal/label_bmfont.h"

#include <algorithm>
#include <cmath>

#include "petal/bmfont.h"
#include "petal/log.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"
#include "text/utf8_decode.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.label";
constexpr uint32_t kNewline = '\n';
constexpr uint32_t kSpace = ' ';

// The part of a line's spare width that goes to its left: with 40 units to spare, Center moves the
// line by 20.
float alignmentShare(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return 0.0f;
        case TextAlignment::Center:
            return 0.5f;
        case TextAlignment::Right:
            return 1.0f;
    }
    return 0.0f;
}

}  // namespace

// Starting with an empty font keeps font_ from being null, so the layout code can use it without a
// check even before initWithFont().
LabelBMFont::LabelBMFont() : font_(std::make_shared<const BMFont>()) {
    setAnchorPoint({0.5f, 0.5f});
}

LabelBMFont::~LabelBMFont() = default;

LabelBMFont* LabelBMFont::create(std::string_view text, std::string_view fontFile, float lineWidth,
                                 TextAlignment alignment) {
    LabelBMFont* label = createNode<LabelBMFont>();
    label->initWithFont(text, fontFile, lineWidth, alignment);
    return label;
}

bool LabelBMFont::initWithFont(std::string_view text, std::string_view fontFile, float lineWidth,
                               TextAlignment alignment) {
    font_ = BMFont::load(fontFile);
    pages_.clear();
    for (int page = 0; page < static_cast<int>(font_->pageFiles().size()); ++page) {
        // Pages are loaded in index order because a glyph's page number is used directly as an
        // index into pages_.
        pages_.emplace_back(TextureCache::shared().load(font_->pagePath(page)));
    }
    alignment_ = alignment;
    // 0 turns wrapping off; a negative, infinite or NaN width is quietly treated the same here,
    // whereas setLineWidth() refuses it with a warning.
    lineWidth_ = std::isfinite(lineWidth) && lineWidth > 0.0f ? lineWidth : 0.0f;
    text_.assign(text);
    layOut();
    if (font_->isEmpty()) {
        logWarning(kTag, "'%.*s': the label shows nothing without its font",
                   static_cast<int>(fontFile.size()), fontFile.data());
        return false;
    }
    return true;
}

void LabelBMFont::setString(std::string_view text) {
    if (text == text_) {
        return;
    }
    text_.assign(text);
    layOut();
}

void LabelBMFont::setLineWidth(float lineWidth) {
    if (!std::isfinite(lineWidth) || lineWidth < 0.0f) {
        logWarning(kTag, "setLineWidth: refused %g (needs 0 or more)",
                   static_cast<double>(lineWidth));
        return;
    }
    if (lineWidth != lineWidth_) {
        lineWidth_ = lineWidth;
        layOut();
    }
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        layOut();
    }
}

void LabelBMFont::setColor(Color3B color) {
    Node::setColor(color);
    // Hidden sprites are included, so one that a longer text brings back already has the current
    // color.
    for (const RefPtr<Sprite>& sprite : sprites_) {
        sprite->setColor(color);
    }
}

void LabelBMFont::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (const RefPtr<Sprite>& sprite : sprites_) {
        sprite->setOpacity(opacity);
    }
}

Sprite* LabelBMFont::glyphSprite(size_t index) const {
    return index < shown_ ? sprites_[index].get() : nullptr;
}

// Grows the pool by at most one, so `index` must not exceed its size; layOut() meets this by
// counting up from 0. A new sprite takes over the label's color and opacity, which were set before
// it existed.
Sprite* LabelBMFont::spriteAt(size_t index) {
    if (index == sprites_.size()) {
        Sprite* sprite = Sprite::create();
        sprite->setColor(color());
        sprite->setOpacity(opacity());
        addChild(sprite);
        sprites_.emplace_back(sprite);
    }
    return sprites_[index].get();
}

// A layout runs on every change of the text, so code points are remembered to keep the same
// warning from being repeated each time.
void LabelBMFont::reportMissing(uint32_t codePoint) {
    if (std::find(reported_.begin(), reported_.end(), codePoint) != reported_.end()) {
        return;
    }
    reported_.push_back(codePoint);
    if (!font_->isEmpty()) {
        logWarning(kTag, "%s has no glyph for U+%04X; skipped", font_->filePath().c_str(),
                   static_cast<unsigned>(codePoint));
    }
}

// Turns the last space before the point where a line outgrows lineWidth_ into a line break.
void LabelBMFont::breakLines() {
    // With a width of 50 and 10 per glyph, "aaa bbb" has the pen at 40 after the space. The second
    // b brings it to 60, so the space becomes a newline and the pen drops to 20, the width of "bb"
    // on the new line. lastSpace equal to the text's length means no space is available, and a
    // word longer than the line then runs past it.
    float pen = 0.0f;
    size_t lastSpace = codePoints_.size();
    float penAfterSpace = 0.0f;
    uint32_t previous = 0;
    for (size_t i = 0; i < codePoints_.size(); ++i) {
        const uint32_t point = codePoints_[i];
        if (point == kNewline) {
            pen = 0.0f;
            lastSpace = codePoints_.size();
            previous = 0;
            continue;
        }
        const BMFontGlyph* glyph = font_->glyph(point);
        if (glyph == nullptr) {
            continue;
        }
        pen += static_cast<float>(font_->kerning(previous, point)) + glyph->xAdvance;
        previous = point;
        if (point == kSpace) {
            lastSpace = i;
            penAfterSpace = pen;
        } else if (pen > lineWidth_ && lastSpace < codePoints_.size()) {
            codePoints_[lastSpace] = kNewline;
            pen -= penAfterSpace;
            lastSpace = codePoints_.size();
        }
    }
}

void LabelBMFont::layOut() {
    detail::decodeUtf8(text_, codePoints_);
    const BMFont& font = *font_;
    if (lineWidth_ > 0.0f) {
        breakLines();
    }
    const float lineHeight = static_cast<float>(font.lineHeight());
    // Pass 1: place glyphs with the first line's top at y = 0, y up, and measure each line.
    lineWidths_.clear();
    glyphLines_.clear();
    size_t used = 0;
    float pen = 0.0f;
    float top = 0.0f;
    uint32_t previous = 0;
    for (const uint32_t point : codePoints_) {
        if (point == kNewline) {
            lineWidths_.push_back(pen);
            pen = 0.0f;
            top -= lineHeight;
            previous = 0;
            continue;
        }
        const BMFontGlyph* glyph = font.glyph(point);
        if (glyph == nullptr) {
            reportMissing(point);
            continue;
        }
        pen += static_cast<float>(font.kerning(previous, point));
        previous = point;
        // A glyph without area, often the space, takes no sprite but still moves the pen below.
        if (!glyph->rect.isEmpty()) {
            Sprite* sprite = spriteAt(used++);
            const size_t page = static_cast<size_t>(glyph->page);
            sprite->setTexture(page < pages_.size() ? pages_[page].get() : nullptr);
            sprite->setTextureRect(glyph->rect);
            sprite->setVisible(true);
            // Half the glyph's size leads from its corner to its center. The font's y offset
            // counts down from the line's top, hence the minus.
            sprite->setPosition({pen + glyph->xOffset + glyph->rect.size.width * 0.5f,
                                 top - glyph->yOffset - glyph->rect.size.height * 0.5f});
            // The number of finished lines is the index of the current one; pass 2 looks up the
            // line's width with it.
            glyphLines_.push_back(lineWidths_.size());
        }
        pen += glyph->xAdvance;
    }
    // The last line has no newline to close it. Empty text has no lines at all and gives a box of
    // zero size.
    if (!codePoints_.empty()) {
        lineWidths_.push_back(pen);
    }
    for (size_t i = used; i < shown_; ++i) {
        sprites_[i]->setVisible(false);
    }
    shown_ = used;

    // Pass 2: move the lines across the box and the box's top to its height.
    float boxWidth = 0.0f;
    for (const float width : lineWidths_) {
        boxWidth = std::max(boxWidth, width);
    }
    const float boxHeight = lineHeight * static_cast<float>(lineWidths_.size());
    const float share = alignmentShare(alignment_);
    for (size_t i = 0; i < used; ++i) {
        Sprite* sprite = sprites_[i].get();
        // Rounding keeps glyphs on whole units: a line of 60 centered in a box of 101 has 20.5 on
        // its left and moves by 21.
        const float shift = std::round((boxWidth - lineWidths_[glyphLines_[i]]) * share);
        sprite->setPosition(sprite->position() + Vec2{shift, boxHeight});
    }
    setContentSize({boxWidth, boxHeight});
}

}  // namespace petal
