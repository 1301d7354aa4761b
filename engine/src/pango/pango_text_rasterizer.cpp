/*
 * Draws label text with Pango and cairo into an RGBA image with straight alpha. rasterize lays the
 * text out, fixes its direction, measures it, paints it white on a cairo surface and lets
 * copyCoverage turn that into the image. The box and the count of missing glyphs are set before
 * painting, so a raster without an image still has them. addFontConfigFile extends the font map
 * that layouts share, and resolveFamily asks the same map which family it picks for a name.
 */
#include "petal/pango_text_rasterizer.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "io/utf8.h"
#include "pango/pango_font_map.h"
#include "petal/file_utils.h"
#include "petal/label_ttf.h"
#include "petal/log.h"
#include "petal/text_cache.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.label";

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
// A font description is not a GObject, so it needs its own deleter instead of GObjectUnref.
struct FontDescriptionFree {
    void operator()(PangoFontDescription* description) const {
        pango_font_description_free(description);
    }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDestroy {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

using ContextPtr = std::unique_ptr<PangoContext, GObjectUnref>;
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;
using FontPtr = std::unique_ptr<PangoFont, GObjectUnref>;
using DescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;

// Grey antialiasing and unhinted metrics, so that widths scale with the size and do not depend
// on the target the texture is drawn into.
ContextPtr makeContext(PangoDirection direction) {
    ContextPtr context(pango_font_map_create_context(detail::pangoFontMap()));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options);
    // Pango copied the options into the context, so this copy is released here.
    cairo_font_options_destroy(options);
    pango_context_set_base_dir(context.get(), direction);
    return context;
}

DescriptionPtr describeFont(std::string_view family, float size) {
    DescriptionPtr description(pango_font_description_new());
    // A string_view need not end in a null character, which the Pango call requires.
    const std::string name(family);
    pango_font_description_set_family(description.get(), name.c_str());
    // An absolute size is in device units, not points, so no screen resolution enters into it: 24
    // becomes 24 * 1024 = 24576.
    pango_font_description_set_absolute_size(description.get(),
                                             static_cast<double>(size) * PANGO_SCALE);
    return description;
}

PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return PANGO_ALIGN_LEFT;
        case TextAlignment::Center:
            return PANGO_ALIGN_CENTER;
        case TextAlignment::Right:
            return PANGO_ALIGN_RIGHT;
    }
    // Reached only by a value outside the three enumerators.
    return PANGO_ALIGN_CENTER;
}

int pixelsUp(int pangoUnits) {
    // A pixel is 1024 Pango units and a started one counts whole: 1025 gives 2. Dividing as
    // integers would drop the fraction before ceil saw it.
    return static_cast<int>(std::ceil(static_cast<double>(pangoUnits) / PANGO_SCALE));
}

int pixelsUp(float units) {
    return static_cast<int>(std::ceil(units));
}

// Copies cairo's premultiplied native-endian ARGB of white text into straight RGBA.
void copyCoverage(cairo_surface_t* surface, Image& image) {
    const unsigned char* rows = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so each one is found by the stride and not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    uint8_t* out = image.mutableData();
    for (int y = 0; y < image.height(); ++y) {
        const unsigned char* row = rows + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < image.width(); ++x) {
            uint32_t argb = 0;
            // Read as one native 32-bit value, so that the shift below finds alpha in the top byte
            // whatever the machine's byte order.
            std::memcpy(&argb, row + static_cast<ptrdiff_t>(x) * 4, sizeof argb);
            const auto alpha = static_cast<uint8_t>(argb >> 24);
            // White times its coverage equals alpha in all channels, so the straight colour is
            // known without dividing: 0x80808080 becomes 255, 255, 255, 128.
            const uint8_t white = alpha == 0 ? 0 : 255;
            out[0] = white;
            out[1] = white;
            out[2] = white;
            out[3] = alpha;
            out += 4;
        }
    }
}

}  // namespace

PangoTextRasterizer& PangoTextRasterizer::instance() {
    static PangoTextRasterizer rasterizer;
    return rasterizer;
}

void PangoTextRasterizer::install() {
    // The pointer is to a function-local static, which lives until the program ends.
    TextRasterizer::setShared(&instance());
}

TextRaster PangoTextRasterizer::rasterize(const LabelTTFDesc& desc) {
    TextRaster raster;
    ContextPtr context = makeContext(PANGO_DIRECTION_LTR);
    LayoutPtr layout(pango_layout_new(context.get()));
    const DescriptionPtr font = describeFont(desc.fontFamily, desc.fontSize);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_alignment(layout.get(), pangoAlignment(desc.alignment));
    // A width of 0 means the text's own: no wrapping, and the box is measured from the layout.
    const bool fixedWidth = desc.dimensions.width > 0.0f;
    if (fixedWidth) {
        pango_layout_set_width(layout.get(),
                               static_cast<int>(std::lround(desc.dimensions.width * PANGO_SCALE)));
        // Breaks between words where it can and inside a word that is too long for a line.
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout.get(), desc.text.data(), static_cast<int>(desc.text.size()));
    // The whole text takes the direction of its first paragraph, and with that fixed Pango keeps
    // left and right where they are instead of swapping them for right-to-left paragraphs.
    const PangoLayoutLine* first = pango_layout_get_line_readonly(layout.get(), 0);
    if (first != nullptr && first->resolved_dir == PANGO_DIRECTION_RTL) {
        pango_context_set_base_dir(context.get(), PANGO_DIRECTION_RTL);
    }
    // Automatic direction had to stay on until the first line was read, as resolved_dir comes from
    // it.
    pango_layout_set_auto_dir(layout.get(), FALSE);
    // The layout does not notice by itself that its context changed after it was created, so
    // without this call the measurements could be of the earlier direction.
    pango_layout_context_changed(layout.get());

    PangoRectangle logical{};
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    // The logical rectangle includes the spacing around the glyphs: a width of 50000 units is 48.8
    // pixels and gives 49.
    const int wide = fixedWidth ? pixelsUp(desc.dimensions.width) : pixelsUp(logical.width);
    const int high =
        desc.dimensions.height > 0.0f ? pixelsUp(desc.dimensions.height) : pixelsUp(logical.height);
    raster.box = {static_cast<float>(wide), static_cast<float>(high)};
    raster.missingGlyphs = pango_layout_get_unknown_glyphs_count(layout.get());
    if (wide <= 0 || high <= 0 || desc.text.empty()) {
        return raster;
    }
    // Checked before cairo allocates anything, with the product in 64 bits so that it cannot
    // overflow.
    if (wide > kMaxImageSide || high > kMaxImageSide || int64_t{wide} * high > kMaxImagePixels) {
        logWarning(kTag, "text box of %d x %d pixels is too big for a texture; nothing drawn", wide,
                   high);
        return raster;
    }

    const SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, wide, high));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        logWarning(kTag, "cairo could not make a %d x %d surface", wide, high);
        return raster;
    }
    {
        // The inner scope ends the drawing context before the surface's pixels are read.
        const CairoPtr cairo(cairo_create(surface.get()));
        cairo_set_source_rgb(cairo.get(), 1.0, 1.0, 1.0);
        // With a fixed width, logical.x is the offset that the alignment produced and must stay.
        // Otherwise it is taken out so that the text starts at column 0: an x of 2048 units moves
        // the start by -2 pixels.
        const double left = fixedWidth ? 0.0 : -static_cast<double>(logical.x) / PANGO_SCALE;
        cairo_move_to(cairo.get(), left, 0.0);
        pango_cairo_show_layout(cairo.get(), layout.get());
    }
    // Cairo requires a flush before its pixel memory is read directly, or pending drawing could be
    // absent from it.
    cairo_surface_flush(surface.get());
    // Made the same size as the surface, because copyCoverage takes its loop bounds from the
    // image.
    raster.image = Image::blank(wide, high);
    copyCoverage(surface.get(), raster.image);
    return raster;
}

bool PangoTextRasterizer::addFontConfigFile(std::string_view nameOrPath) {
    const std::string fullPath = FileUtils::shared().fullPathFor(nameOrPath);
    if (fullPath.empty()) {
        logWarning(kTag, "addFontConfigFile: no file '%.*s'", static_cast<int>(nameOrPath.size()),
                   nameOrPath.data());
        return false;
    }
    const std::string text = FileUtils::shared().readText(fullPath);
    // An empty file is treated like an unreadable one.
    if (text.empty()) {
        logWarning(kTag, "addFontConfigFile: cannot read %s", fullPath.c_str());
        return false;
    }
    if (!detail::addPangoFontConfigText(text, fullPath)) {
        return false;
    }
    // Cached text may have been drawn with the earlier fonts. The cache is left alone when the
    // file was refused, since the configuration is then unchanged.
    TextCache::shared().clear();
    return true;
}

std::string PangoTextRasterizer::resolveFamily(std::string_view family, float size) {
    if (family.empty() || !detail::isValidUtf8(family) || detail::hasControlCharacter(family) ||
        !std::isfinite(size) || size <= 0.0f || size > LabelTTF::kMaxFontSize) {
        logWarning(kTag, "resolveFamily: refused the family or size");
        return {};
    }
    // The same context and description helpers as in rasterize, so the match is made under the
    // settings labels are drawn with.
    const ContextPtr context = makeContext(PANGO_DIRECTION_LTR);
    const DescriptionPtr wanted = describeFont(family, size);
    // Pango loads the closest match, so the family can differ from the one asked for; the name
    // returned is read back from the loaded font.
    const FontPtr font(
        pango_font_map_load_font(detail::pangoFontMap(), context.get(), wanted.get()));
    if (!font) {
        return {};
    }
    const DescriptionPtr found(pango_font_describe(font.get()));
    const char* name = pango_font_description_get_family(found.get());
    // The name belongs to the description, so it is copied before that is freed on return.
    return name != nullptr ? std::string(name) : std::string();
}

}  // namespace petal
