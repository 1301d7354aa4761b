// Bitmap fonts read from files, kept once per file under the file's full path.
#include <map>

#include "petal/bmfont.h"
#include "petal/file_utils.h"
#include "petal/log.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.bmfont";

using FontMap = std::map<std::string, std::shared_ptr<const BMFont>, std::less<>>;

// Created on first use; its entries stay until purgeCache().
FontMap& keptFonts() {
    static FontMap fonts;
    return fonts;
}

// Keeps the slash so that a file name can be appended: "fonts/a.fnt" gives "fonts/", and "a.fnt"
// gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// Does not return null: a missing or unreadable font comes back empty, so callers test isEmpty().
std::shared_ptr<const BMFont> BMFont::load(std::string_view nameOrPath) {
    FileUtils& files = FileUtils::shared();
    const std::string fullPath = files.fullPathFor(nameOrPath);
    if (fullPath.empty()) {
        logWarning(kTag, "no font file '%.*s'", static_cast<int>(nameOrPath.size()),
                   nameOrPath.data());
        return std::make_shared<const BMFont>();
    }
    FontMap& fonts = keptFonts();
    if (const auto found = fonts.find(fullPath); found != fonts.end()) {
        return found->second;
    }
    const std::string text = files.readText(fullPath);
    BMFont font = parse(text, fullPath);
    // An empty font is not kept, so the next call reads the file again.
    if (font.isEmpty()) {
        return std::make_shared<const BMFont>(std::move(font));
    }
    font.filePath_ = fullPath;
    auto kept = std::make_shared<const BMFont>(std::move(font));
    fonts.emplace(fullPath, kept);
    return kept;
}

// Looks only among the fonts already kept and reads no font; null means not loaded.
std::shared_ptr<const BMFont> BMFont::findLoaded(std::string_view nameOrPath) {
    const std::string fullPath = FileUtils::shared().fullPathFor(nameOrPath);
    const FontMap& fonts = keptFonts();
    const auto found = fonts.find(fullPath);
    return found == fonts.end() ? nullptr : found->second;
}

// Fonts still held elsewhere live on through their shared pointers, while the next load() parses
// the file anew.
void BMFont::purgeCache() {
    keptFonts().clear();
}

// Page files are found beside the font file. Pages count from 0, and one out of range gives an
// empty path.
std::string BMFont::pagePath(int page) const {
    if (filePath_.empty() || page < 0 || page >= static_cast<int>(pageFiles_.size())) {
        return {};
    }
    return folderOf(filePath_) + pageFiles_[static_cast<size_t>(page)];
}

}  // namespace petal
