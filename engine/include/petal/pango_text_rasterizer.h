// petal/pango_text_rasterizer.h - TTF labels laid out with Pango and drawn with cairo, on the
// desktop (library petal_pango; the host library for a phone does without it).
//
// Shaping is HarfBuzz's, through Pango. Fonts. The family name ("Carter One", "Cars") is resolved
// through fontconfig: an installed family of that name, or one a fontconfig file aliases to it,
// or else fontconfig's default; letters the chosen font lacks are taken from other installed
// fonts. An asset pack can ship a fontconfig file of its own (aliases, font folders) and load it
// with addFontConfigFile(). Text is drawn with grey antialiasing and unhinted metrics, so widths
// scale with the size. See petal/text_rasterizer.h for the picture it gives.
//
// Not thread-safe; used from the thread that runs the director.
#pragma once

#include <string>
#include <string_view>

#include "petal/text_rasterizer.h"

namespace petal {

class PangoTextRasterizer final : public TextRasterizer {
  public:
    /// The process's one Pango rasterizer (its font map lives as long as the process).
    static PangoTextRasterizer& instance();
    /// Makes instance() the shared rasterizer of every label.
    static void install();

    TextRaster rasterize(const LabelTTFDesc& desc) override;

    /// Loads the fontconfig file `nameOrPath` (asset name or a path FileUtils accepts) on top of
    /// the system configuration, for every label drawn afterwards (the text cache is emptied).
    /// Files loaded before stay loaded. False (logged, fonts unchanged) when it is missing or
    /// fontconfig refuses it.
    bool addFontConfigFile(std::string_view nameOrPath);
    /// The installed family that `fontFamily` resolves to at `fontSize` (after aliases and
    /// fallback), e.g. for checking an asset pack's aliases; empty (logged) for a family name
    /// with control characters or a size out of (0, 1024].
    std::string resolveFamily(std::string_view fontFamily, float fontSize = 24.0f);

  private:
    PangoTextRasterizer() = default;
};

}  // namespace petal
