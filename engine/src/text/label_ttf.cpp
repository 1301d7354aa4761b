#include "petal/label_ttf.h"

#include <glib.h>

#include <cmath>
#include <utility>

#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/texture.h"
#include "text/label_fonts.h"
#include "text/text_raster.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.label";

bool isValidText(std::string_view text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) == TRUE;
}

bool isValidFamily(std::string_view family) {
    if (family.empty() || !isValidText(family)) {
        return false;
    }
    for (const char c : family) {
        if (static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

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

bool LabelTTF::initWithDesc(const LabelTTFDesc& desc) {
    if (!apply(desc)) {
        LabelTTFDesc empty;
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
    const detail::TextRaster raster = detail::rasterizeText(desc_);
    ++renderCount_;
    missingGlyphs_ = raster.missingGlyphs;
    if (missingGlyphs_ > 0) {
        logWarning(kTag, "LabelTTF: no installed font has %d of the characters of '%s' (%s)",
                   missingGlyphs_, desc_.text.c_str(), desc_.fontFamily.c_str());
    }
    Texture* texture =
        raster.image.isEmpty() ? Texture::createEmpty() : Texture::createWithImage(raster.image);
    // The rectangle is the text box even when nothing could be drawn, so layout still works.
    initWithTexture(texture, Rect{{0.0f, 0.0f}, raster.box});
}

bool LabelTTF::addFontConfigFile(std::string_view nameOrPath) {
    const std::string fullPath = FileUtils::shared().fullPathFor(nameOrPath);
    if (fullPath.empty()) {
        logWarning(kTag, "addFontConfigFile: no file '%.*s'", static_cast<int>(nameOrPath.size()),
                   nameOrPath.data());
        return false;
    }
    return detail::addLabelFontConfigFile(fullPath);
}

std::string LabelTTF::resolveFamily(std::string_view fontFamily, float fontSize) {
    if (!isValidFamily(fontFamily) || !isValidSize(fontSize)) {
        logWarning(kTag, "resolveFamily: refused the family or size");
        return {};
    }
    return detail::resolveLabelFamily(fontFamily, fontSize);
}

}  // namespace petal
