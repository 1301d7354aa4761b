// The fonts TTF labels are drawn with: one Pango font map over a fontconfig configuration that
// files of the asset pack can extend.
#pragma once

#include <pango/pango.h>

#include <string>

namespace petal::detail {

/// The font map of every TTF label, made on first use; never null. Owned here.
PangoFontMap* pangoFontMap();

/// Rebuilds the font map's configuration from the system's files, the texts added before and
/// `text` (a fontconfig file's content, named `shownName` in log lines); false (logged,
/// configuration unchanged) when fontconfig refuses any of them. The texts are parsed from
/// memory, so a file read from an archive works as one read from a folder.
bool addPangoFontConfigText(const std::string& text, const std::string& shownName);

}  // namespace petal::detail
