#include "pango/pango_font_map.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <vector>

#include "petal/log.h"

namespace petal::detail {
namespace {

constexpr const char* kTag = "petal.label";

struct FontConfigText {
    std::string text;
    std::string shownName;
};

struct LabelFonts {
    PangoFontMap* fontMap = nullptr;  // kept for the life of the process
    std::vector<FontConfigText> extraFiles;
};

LabelFonts& labelFonts() {
    static LabelFonts fonts;
    return fonts;
}

}  // namespace

PangoFontMap* pangoFontMap() {
    LabelFonts& fonts = labelFonts();
    if (fonts.fontMap == nullptr) {
        fonts.fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        if (fonts.fontMap == nullptr) {
            fonts.fontMap = pango_cairo_font_map_new();
        }
    }
    return fonts.fontMap;
}

bool addPangoFontConfigText(const std::string& text, const std::string& shownName) {
    LabelFonts& fonts = labelFonts();
    PangoFontMap* map = pangoFontMap();
    if (!G_TYPE_CHECK_INSTANCE_TYPE(map, PANGO_TYPE_FC_FONT_MAP)) {
        logWarning(kTag, "addFontConfigFile: the font map does not use fontconfig");
        return false;
    }
    // A fresh configuration, so that fonts in folders the new file names are scanned too.
    FcConfig* config = FcInitLoadConfig();
    if (config == nullptr) {
        logWarning(kTag, "addFontConfigFile: fontconfig could not load its own configuration");
        return false;
    }
    std::vector<FontConfigText> files = fonts.extraFiles;
    files.push_back({text, shownName});
    for (const FontConfigText& file : files) {
        if (FcConfigParseAndLoadFromMemory(
                config, reinterpret_cast<const FcChar8*>(file.text.c_str()), FcTrue) != FcTrue) {
            logWarning(kTag, "addFontConfigFile: fontconfig refused %s", file.shownName.c_str());
            FcConfigDestroy(config);
            return false;
        }
    }
    if (FcConfigBuildFonts(config) != FcTrue) {
        logWarning(kTag, "addFontConfigFile: fontconfig could not list the fonts of %s",
                   shownName.c_str());
        FcConfigDestroy(config);
        return false;
    }
    pango_fc_font_map_set_config(reinterpret_cast<PangoFcFontMap*>(map), config);
    FcConfigDestroy(config);  // the font map holds its own reference
    fonts.extraFiles = std::move(files);
    return true;
}

}  // namespace petal::detail

// Pango's font matching (1.50) drops fontconfig patterns it no longer needs without freeing
// them, and fontconfig's own tear-down asserts while Pango still holds caches, so leak-checked
// builds leave allocations made inside fontconfig out of the report. Leaks of our own Pango and
// cairo objects are still reported: their stacks do not run through fontconfig.
#if defined(__SANITIZE_ADDRESS__)
#define PETAL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PETAL_LEAK_CHECKED 1
#endif
#endif
#if defined(PETAL_LEAK_CHECKED)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
