// libFuzzer target: the BMFont text parser on arbitrary bytes. Whatever it accepts must hold
// together: every glyph inside its page, every page named, a positive line height.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "petal/bmfont.h"
#include "petal/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        petal::setLogLevel(petal::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const petal::BMFont font = petal::BMFont::parse(text, "fuzz");
    if (font.isEmpty()) {
        if (font.error().empty() || font.glyphCount() != 0 || !font.pageFiles().empty()) {
            __builtin_trap();  // a refusal must say why and keep nothing
        }
        return 0;
    }
    if (font.lineHeight() <= 0 || font.pageFiles().empty() || !font.error().empty()) {
        __builtin_trap();
    }
    for (const std::string& page : font.pageFiles()) {
        if (page.empty() || page.front() == '/' || page == ".." || page.starts_with("../") ||
            page.ends_with("/..") || page.find("/../") != std::string::npos) {
            __builtin_trap();  // a page name must not climb out of the font's folder
        }
    }
    // Probe the glyphs the seeds use and a few others.
    for (uint32_t point = 0; point < 0x180; ++point) {
        const petal::BMFontGlyph* glyph = font.glyph(point);
        if (glyph == nullptr) {
            continue;
        }
        const petal::Rect& r = glyph->rect;
        if (glyph->id != point || r.minX() < 0 || r.minY() < 0 || r.maxX() > font.pageWidth() ||
            r.maxY() > font.pageHeight() || glyph->page < 0 ||
            glyph->page >= static_cast<int>(font.pageFiles().size())) {
            __builtin_trap();
        }
        (void)font.kerning(point, point + 1);
    }
    return 0;
}
