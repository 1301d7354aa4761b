// The fonts TTF labels are drawn with: one Pango font map over a fontconfig configuration that
// files of the asset pack can extend.
#pragma once

#include <pango/pango.h>

#include <string>

namespace petal::detail {

/// The font map of every TTF label, made on first use; never null. Owned here.
PangoFontMap* pangoFontMap();

/// Rebuilds the font map's configuration from the system's files, the files added before and
/// `fullPath`; false (logged, configuration unchanged) when fontconfig refuses any of them.
bool addPangoFontConfigFile(const std::string& fullPath);

}  // namespace petal::detail
