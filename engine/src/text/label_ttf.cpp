/*
 * Shows text as a single textured quad whose picture comes from the shared TextCache. Setters and
 * init functions alike lead to apply(), which checks a complete description, stores it and
 * renders. A description that fails the check is never stored, so desc_ and the picture on screen
 * stay in step.
 */
#include "petal/label_ttf.h"

#include <cmath>
#include <utility>

#include "io/utf8.h"
#include "petal/log.h"
#include "petal/text_cache.h"
#include "petal/texture.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.label";

// Labels may hold any text the rasterizer can take: no NUL, which would end it early.
bool isValidText(std::string_view text) {
    return detail::isValidUtf8(text) && text.find('\0') == std::string_view::npos;
}

bool isValidFamily(std::string_view family) {
    return !family.empty() && detail::isValidUtf8(family) && !detail::hasControlCharacter(family);
}

// std::isfinite() also turns away NaN.
bool isValidSize(float size) {
    return std::isfinite(size) && size > 0.0f && size <= LabelTTF::kMaxFontSize;
}

bool isValidDimensions(Size size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 0.0f &&
           size.height >= 0.0f;
}

// Why `desc` cannot be rendered, or null when it can.
const char* problemWith(const LabelTTFDesc& desc) {
    if (!isValidText(desc.text)) {
        return "text is not valid UTF-8";
    }
    if (!isValidFamily(desc.fontFamily)) {
        return "font family must be a non-empty name without control characters";
    }
    if (!isValidSize(desc.fontSize)) {
        return "font size must be in (0, 1024]";
    }
    if (!isValidDimensions(desc.dimensions)) {
        return "dimensions must be finite and not negative";
    }
    return nullptr;
}

}  // namespace

LabelTTF::LabelTTF() = default;

LabelTTF::~LabelTTF() = default;

LabelTTF* LabelTTF::create(std::string_view text, std::string_view fontFamily, float fontSize) {
    LabelTTFDesc desc;
    desc.text.assign(text);
    desc.fontFamily.assign(fontFamily);
    desc.fontSize = fontSize;
    return createWithDesc(desc);
}

LabelTTF* LabelTTF::createWithDesc(const LabelTTFDesc& desc) {
    LabelTTF* label = createNode<LabelTTF>();
    label->initWithDesc(desc);
    return label;
}

// False means the request was refused, yet the label is still set up: it falls back to a default
// description, keeping the requested family if that was valid, so that later setters have a sound
// base.
bool LabelTTF::initWithDesc(const LabelTTFDesc& desc) {
    if (!apply(desc)) {
        LabelTTFDesc empty;
        // Checked again because the refusal may have been caused by another field.
        empty.fontFamily = isValidFamily(desc.fontFamily) ? desc.fontFamily : empty.fontFamily;
        apply(empty);
        return false;
    }
    return true;
}

bool LabelTTF::apply(const LabelTTFDesc& desc) {
    if (const char* problem = problemWith(desc)) {
        logWarning(kTag, "LabelTTF: %s; label left unchanged", problem);
        return false;
    }
    desc_ = desc;
    render();
    return true;
}

// Edits a copy, so a refused value leaves desc_ as it was. An unchanged value returns true without
// rendering. NaN never equals the stored value, so it goes on to apply() and is refused there.
template <class T>
bool LabelTTF::changeField(T LabelTTFDesc::*field, T value) {
    if (desc_.*field == value) {
        return true;
    }
    LabelTTFDesc changed = desc_;
    changed.*field = std::move(value);
    return apply(changed);
}

bool LabelTTF::setString(std::string_view text) {
    return changeField(&LabelTTFDesc::text, std::string(text));
}

bool LabelTTF::setFontFamily(std::string_view fontFamily) {
    return changeField(&LabelTTFDesc::fontFamily, std::string(fontFamily));
}

bool LabelTTF::setFontSize(float fontSize) {
    return changeField(&LabelTTFDesc::fontSize, fontSize);
}

bool LabelTTF::setDimensions(Size dimensions) {
    return changeField(&LabelTTFDesc::dimensions, dimensions);
}

void LabelTTF::setAlignment(TextAlignment alignment) {
    changeField(&LabelTTFDesc::alignment, alignment);
}

void LabelTTF::render() {
    // The reference leads into the cache, where a later request or a clear may drop the picture.
    // Finish with it before anything else uses the cache.
    const TextRaster& raster = TextCache::shared().rasterFor(desc_);
    ++renderCount_;
    missingGlyphs_ = raster.missingGlyphs;
    if (missingGlyphs_ > 0) {
        logWarning(kTag, "LabelTTF: no installed font has %d of the characters of '%s' (%s)",
                   missingGlyphs_, desc_.text.c_str(), desc_.fontFamily.c_str());
    }
    // The label gets its own texture from the image, so it doesn't depend on the cache entry
    // afterwards.
    Texture* texture =
        raster.image.isEmpty() ? Texture::createEmpty() : Texture::createWithImage(raster.image);
    // The rectangle is the text box even when nothing could be drawn, so layout still works.
    initWithTexture(texture, Rect{{0.0f, 0.0f}, raster.box});
}

}  // namespace petal
