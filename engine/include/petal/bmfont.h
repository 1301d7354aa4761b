// petal/bmfont.h - a bitmap font read from an AngelCode BMFont text file (".fnt").
//
// The text format is a list of lines, each a tag and key=value pairs; values are integers,
// comma-separated integers or "quoted text". The tags read here:
//   info     face, size                                  (optional)
//   common   lineHeight, base, scaleW, scaleH, pages     (required, before any page or char)
//   page     id, file                                    (one per page, ids 0 .. pages - 1)
//   chars    count                                       (optional; the char lines decide)
//   char     id x y width height xoffset yoffset xadvance, page (default 0); chnl is ignored
//   kernings count                                       (optional)
//   kerning  first second amount
// Unknown tags and unknown keys are skipped, so files from newer tools still load. Anything else
// out of shape (a missing or non-numeric value, an unterminated quote, a glyph outside its page, a
// page file that climbs out of the font's folder, a duplicate glyph, a binary or empty file) makes
// the whole font empty, with an error naming the source and the line number, logged under
// "petal.bmfont". A damaged file never crashes and never gives half a font.
//
// Units are the page's pixels. Glyph rectangles have their origin at the page's top-left corner
// with y running down, as the page image's rows do; offsets are measured from the pen position at
// the top of the line, y down.
//
// `load` reads fonts through FileUtils (petal/file_utils.h) and keeps one parsed font per file;
// page images are not loaded here (LabelBMFont asks the texture cache for them). Not
// thread-safe; used from the thread that runs the director.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "petal/geometry.h"

namespace petal {

/// One glyph of a bitmap font.
struct BMFontGlyph {
    uint32_t id = 0;     ///< Unicode code point
    Rect rect;           ///< pixels on the page, origin at its top-left corner, y down
    float xOffset = 0;   ///< from the pen to the rectangle's left edge, pixels
    float yOffset = 0;   ///< from the line's top to the rectangle's top edge, pixels, y down
    float xAdvance = 0;  ///< pen movement after the glyph, pixels
    int page = 0;        ///< index into BMFont::pageFiles()
};

class BMFont {
  public:
    /// Longest file `parse` accepts, in bytes; a bigger one is refused as damaged.
    static constexpr size_t kMaxFileBytes = 4u << 20;
    /// Most pages a font may have.
    static constexpr int kMaxPages = 64;
    /// Largest page side accepted, pixels.
    static constexpr int kMaxPageSide = 8192;

    /// The empty font: no glyphs, no pages.
    BMFont() = default;

    /// Parses the text of a .fnt file. `sourceName` names it in error messages. On any error the
    /// result is the empty font with error() set (and logged); never throws.
    static BMFont parse(std::string_view text, std::string_view sourceName);
    /// The font of file `nameOrPath` (asset name, or a path FileUtils accepts), parsed on the
    /// first request and kept under the file's full path. A missing or damaged file gives an
    /// empty font (logged) that is not kept, so a later load reads the disk again. Never null.
    static std::shared_ptr<const BMFont> load(std::string_view nameOrPath);
    /// The kept font of `nameOrPath`, or null when it is not loaded. Never reads a file.
    static std::shared_ptr<const BMFont> findLoaded(std::string_view nameOrPath);
    /// Lets go of every kept font; labels keep the fonts they show.
    static void purgeCache();

    /// True for the empty font (nothing parsed, or parsing failed).
    bool isEmpty() const { return lineHeight_ == 0; }
    /// Why parsing failed ("<source>:<line>: <what>"); empty after success.
    const std::string& error() const { return error_; }

    /// Face name from the info line; may be empty.
    const std::string& face() const { return face_; }
    /// Size from the info line, pixels (0 when absent; negative in some tools' output).
    int size() const { return size_; }
    /// Distance from one line's top to the next one's, pixels (> 0 for a parsed font).
    int lineHeight() const { return lineHeight_; }
    /// Distance from the line's top to the baseline, pixels.
    int base() const { return base_; }
    /// Page width the glyph rectangles refer to, pixels.
    int pageWidth() const { return pageWidth_; }
    /// Page height the glyph rectangles refer to, pixels.
    int pageHeight() const { return pageHeight_; }
    /// Page image file names, by page id, relative to the font file's folder.
    const std::vector<std::string>& pageFiles() const { return pageFiles_; }
    /// Full path of page `page` for a font made by load(): the font file's folder plus the
    /// page's file name; empty for a parsed-only font or a page out of range.
    std::string pagePath(int page) const;
    /// Full path of the .fnt file for a font made by load(); empty otherwise.
    const std::string& filePath() const { return filePath_; }

    /// The glyph of `codePoint`, or null when the font has none. The pointer lives as long as
    /// the font.
    const BMFontGlyph* glyph(uint32_t codePoint) const;
    /// Number of glyphs.
    size_t glyphCount() const { return glyphs_.size(); }
    /// Pen adjustment between `first` and the following `second`, pixels (0 when none).
    int kerning(uint32_t first, uint32_t second) const;
    /// Number of kerning pairs.
    size_t kerningCount() const { return kernings_.size(); }

  private:
    friend class BMFontParser;

    std::string error_;
    std::string face_;
    std::string filePath_;
    int size_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    std::vector<std::string> pageFiles_;
    std::unordered_map<uint32_t, BMFontGlyph> glyphs_;
    std::unordered_map<uint64_t, int> kernings_;  // (first << 32) | second
};

}  // namespace petal
