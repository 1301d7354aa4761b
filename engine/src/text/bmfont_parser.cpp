// Reads the AngelCode BMFont text format into a BMFont. Every check that fails names the line
// and leaves the caller with the empty font.
#include <charconv>
#include <optional>

#include "io/path_rules.h"
#include "petal/bmfont.h"
#include "petal/log.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.bmfont";
// The top of the Unicode range. It bounds char ids and both halves of a kerning pair, so each half
// fits the 32 bits it gets in the kerning key.
constexpr uint32_t kMaxCodePoint = 0x10FFFF;
constexpr long long kMaxOffset = 4096;  // offsets, advances, kerning amounts, line metrics

// Both views point into the text handed to the parser, so a field is good only while that text
// lives. Whatever the font keeps is copied into a std::string or a number first.
struct Field {
    std::string_view key;
    std::string_view value;
};

// The fields of one line; a line of the format holds a dozen at most, extras are ignored.
struct Fields {
    // A fixed array spares an allocation per line. Fields past the 24th still have their syntax
    // checked by split() before they are dropped, so a malformed one still fails the line.
    static constexpr size_t kCapacity = 24;
    Field items[kCapacity];
    size_t count = 0;

    // The first match wins when a key is repeated. An absent key gives nullopt, which differs from
    // a key with an empty value such as `face=""`.
    std::optional<std::string_view> find(std::string_view key) const {
        for (size_t i = 0; i < count; ++i) {
            if (items[i].key == key) {
                return items[i].value;
            }
        }
        return std::nullopt;
    }
};

// '\r' counts as space so that files with CRLF line ends parse like those with LF. '\n' need not
// be here, since run() cuts the text at it.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// A page file name must stay inside the font's folder; backslashes (another system's separator)
// and control characters are refused too, so the name means the same everywhere.
bool isContainedRelativeName(std::string_view name) {
    if (!detail::isSafeRelativeName(name)) {
        return false;
    }
    for (const char c : name) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
        // taken for control characters, refusing names with UTF-8 letters.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
            return false;
        }
    }
    return true;
}

}  // namespace

// One parser reads one text. run() cuts it into lines, readLine() picks a handler by the first
// word, and the handlers check fields through integer() before they write to font_. A failure
// travels back as false with its reason in problem_, and run() adds the line number. The 'common'
// line must come before the pages and chars, because their limits are taken from it.
class BMFontParser {
  public:
    explicit BMFontParser(std::string_view sourceName) : source_(sourceName) {}

    BMFont run(std::string_view text) {
        if (text.size() > BMFont::kMaxFileBytes) {
            return fail(0, "file too large (" + std::to_string(text.size()) + " bytes)");
        }
        // These three bytes open the binary variant of the format; catching them gives a clear
        // message in place of an odd complaint about some line.
        if (text.starts_with("BMF")) {
            return fail(1, "binary BMFont files are not supported (expected the text format)");
        }
        int lineNumber = 0;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // The last line may lack its newline. With "a\nb" the second line starts at 2 and ends
            // at 3, the text size, so start becomes 4 and the loop stops.
            if (end == std::string_view::npos) {
                end = text.size();
            }
            ++lineNumber;
            if (!readLine(text.substr(start, end - start))) {
                return fail(lineNumber, problem_);
            }
            start = end + 1;
        }
        if (!sawCommon_) {
            return fail(0, "no 'common' line");
        }
        // This has to wait for the end of the text, as page lines may follow in any order. With
        // pages=2 and a line for id 0 alone, slot 1 is still empty and the message says page 1 of
        // 2 is missing.
        for (size_t page = 0; page < font_.pageFiles_.size(); ++page) {
            if (font_.pageFiles_[page].empty()) {
                return fail(0, "page " + std::to_string(page) + " of " +
                                   std::to_string(font_.pageFiles_.size()) + " is missing");
            }
        }
        // A member is not moved implicitly on return, so without std::move the whole font would be
        // copied. It leaves font_ spent, which is why a parser is good for one run.
        return std::move(font_);
    }

  private:
    BMFont fail(int lineNumber, const std::string& what) {
        BMFont empty;
        empty.error_ = std::string(source_);
        if (lineNumber > 0) {
            empty.error_.append(1, ':').append(std::to_string(lineNumber));
        }
        empty.error_ += ": " + what;
        logWarning(kTag, "%s", empty.error_.c_str());
        return empty;
    }

    // The constant false lets a check store its reason and leave in one statement, `return
    // problem(...)`.
    bool problem(std::string what) {
        problem_ = std::move(what);
        return false;
    }

    // True means the line was used or may be skipped; false means problem_ holds the reason and
    // parsing stops.
    bool readLine(std::string_view line) {
        // Messages quote parts of the line and are logged as C strings, so a NUL would cut them
        // short.
        if (line.find('\0') != std::string_view::npos) {
            return problem("NUL byte in the line");
        }
        size_t i = 0;
        while (i < line.size() && isSpace(line[i])) {
            ++i;
        }
        size_t tagEnd = i;
        while (tagEnd < line.size() && !isSpace(line[tagEnd])) {
            ++tagEnd;
        }
        const std::string_view tag = line.substr(i, tagEnd - i);
        if (tag.empty()) {
            return true;
        }
        enum class Kind { Info, Common, Page, Char, Kerning, Count };
        Kind kind;
        if (tag == "info") {
            kind = Kind::Info;
        } else if (tag == "common") {
            kind = Kind::Common;
        } else if (tag == "page") {
            kind = Kind::Page;
        } else if (tag == "char") {
            kind = Kind::Char;
        } else if (tag == "kerning") {
            kind = Kind::Kerning;
        } else if (tag == "chars" || tag == "kernings") {
            kind = Kind::Count;
        } else {
            // Leaving before split() means an unknown tag may use any syntax after its name
            // without failing the file.
            return true;  // a tag from a newer tool
        }
        // Kept for the messages of split() and integer(), which don't get the tag as a parameter.
        // It must be set before either is called.
        tag_ = tag;
        Fields fields;
        if (!split(line.substr(tagEnd), fields)) {
            return false;
        }
        switch (kind) {
            case Kind::Info:
                return readInfo(fields);
            case Kind::Common:
                return readCommon(fields);
            case Kind::Page:
                return readPage(fields);
            case Kind::Char:
                return readChar(fields);
            case Kind::Kerning:
                return readKerning(fields);
            // The line has still been through split(), so bad syntax here fails the file even
            // though the values go unused.
            case Kind::Count:
                return true;  // the counts are hints; the lines themselves decide
        }
        return true;
    }

    // Splits `rest` into key=value fields; a value is a bare word or "quoted text".
    bool split(std::string_view rest, Fields& fields) {
        size_t i = 0;
        while (true) {
            while (i < rest.size() && isSpace(rest[i])) {
                ++i;
            }
            if (i == rest.size()) {
                return true;
            }
            const size_t keyStart = i;
            while (i < rest.size() && rest[i] != '=' && !isSpace(rest[i])) {
                ++i;
            }
            const std::string_view key = rest.substr(keyStart, i - keyStart);
            // No space may stand before the '=': `id =5` stops the key at the space and is
            // refused, as is `=5` with its empty key. An empty value, as in `id=`, passes here and
            // is left to the handler.
            if (i == rest.size() || rest[i] != '=' || key.empty()) {
                // Quoted input is clipped so that a damaged file can't fill the log with one huge
                // word.
                return problem(std::string(tag_) + ": expected key=value at '" +
                               std::string(key.substr(0, 32)) + "'");
            }
            ++i;  // '='
            std::string_view value;
            if (i < rest.size() && rest[i] == '"') {
                // The next quote closes the value; the format is read without escapes, so a value
                // can't contain a quote itself.
                const size_t close = rest.find('"', i + 1);
                if (close == std::string_view::npos) {
                    return problem(std::string(tag_) + ": unterminated quote in " +
                                   std::string(key));
                }
                value = rest.substr(i + 1, close - i - 1);
                i = close + 1;
                // Refuses `file="a.png"x`, which would otherwise read on as a new key starting at
                // x.
                if (i < rest.size() && !isSpace(rest[i])) {
                    return problem(std::string(tag_) + ": text after the quote of " +
                                   std::string(key));
                }
            } else {
                const size_t valueStart = i;
                while (i < rest.size() && !isSpace(rest[i])) {
                    ++i;
                }
                value = rest.substr(valueStart, i - valueStart);
            }
            if (fields.count < Fields::kCapacity) {
                fields.items[fields.count++] = {key, value};
            }
        }
    }

    // Reads the integer field `key` into `out`, which must lie in [low, high].
    bool integer(const Fields& fields, std::string_view key, long long low, long long high,
                 long long& out) {
        const std::optional<std::string_view> value = fields.find(key);
        if (!value) {
            return problem(std::string(tag_) + ": " + std::string(key) + " is missing");
        }
        const char* first = value->data();
        const char* last = first + value->size();
        // std::from_chars takes a minus sign but not a plus, so a leading '+' is stepped over by
        // hand.
        if (first != last && *first == '+') {
            ++first;
        }
        long long parsed = 0;
        const auto [end, status] = std::from_chars(first, last, parsed);
        // An overflowing number sets an error status, `12px` stops at the p and so leaves end
        // short of last, and a lone '+' leaves nothing to parse.
        if (status != std::errc() || end != last || first == last) {
            return problem(std::string(tag_) + ": " + std::string(key) + " is not a number ('" +
                           std::string(value->substr(0, 32)) + "')");
        }
        if (parsed < low || parsed > high) {
            return problem(std::string(tag_) + ": " + std::string(key) + " = " +
                           std::to_string(parsed) + " is outside " + std::to_string(low) + ".." +
                           std::to_string(high));
        }
        out = parsed;
        return true;
    }

    bool readInfo(const Fields& fields) {
        if (const auto face = fields.find("face")) {
            font_.face_ = std::string(*face);
        }
        long long size = 0;
        // The size is optional and stays 0 when absent, but one that is present must be valid.
        // Negative sizes are accepted.
        if (fields.find("size") && !integer(fields, "size", -kMaxOffset, kMaxOffset, size)) {
            return false;
        }
        font_.size_ = static_cast<int>(size);
        return true;
    }

    bool readCommon(const Fields& fields) {
        // A second one would reset the page list and change the page size that earlier chars were
        // checked against.
        if (sawCommon_) {
            return problem("a second 'common' line");
        }
        long long lineHeight = 0, base = 0, width = 0, height = 0, pages = 0;
        // The chain stops at the first bad field, so problem_ names that one, and font_ is not
        // touched until all five have passed.
        if (!integer(fields, "lineHeight", 1, kMaxOffset, lineHeight) ||
            !integer(fields, "base", 0, kMaxOffset, base) ||
            !integer(fields, "scaleW", 1, BMFont::kMaxPageSide, width) ||
            !integer(fields, "scaleH", 1, BMFont::kMaxPageSide, height) ||
            !integer(fields, "pages", 1, BMFont::kMaxPages, pages)) {
            return false;
        }
        font_.lineHeight_ = static_cast<int>(lineHeight);
        font_.base_ = static_cast<int>(base);
        font_.pageWidth_ = static_cast<int>(width);
        font_.pageHeight_ = static_cast<int>(height);
        // One empty name per page; empty marks a page whose line hasn't been read yet, which
        // readPage() and run() both rely on.
        font_.pageFiles_.assign(static_cast<size_t>(pages), std::string());
        sawCommon_ = true;
        return true;
    }

    bool needCommon() {
        return sawCommon_ || problem(std::string(tag_) + " before the 'common' line");
    }

    bool readPage(const Fields& fields) {
        long long id = 0;
        // The order matters: before 'common' there are no pages, and the range would come out as
        // 0..-1 with a misleading message.
        if (!needCommon() ||
            !integer(fields, "id", 0, static_cast<long long>(font_.pageFiles_.size()) - 1, id)) {
            return false;
        }
        const std::optional<std::string_view> file = fields.find("file");
        if (!file) {
            return problem("page: file is missing");
        }
        if (!isContainedRelativeName(*file)) {
            return problem("page: file '" + std::string(file->substr(0, 64)) +
                           "' must be a relative name inside the font's folder");
        }
        std::string& slot = font_.pageFiles_[static_cast<size_t>(id)];
        if (!slot.empty()) {
            return problem("page " + std::to_string(id) + " given twice");
        }
        slot = std::string(*file);
        return true;
    }

    bool readChar(const Fields& fields) {
        long long id = 0, x = 0, y = 0, width = 0, height = 0;
        long long xOffset = 0, yOffset = 0, xAdvance = 0, page = 0;
        // x and y are read before width and height because they set the limits. On a page 256
        // wide, x=250 allows a width of 0 to 6, which keeps the rectangle inside the page.
        if (!needCommon() || !integer(fields, "id", 0, kMaxCodePoint, id) ||
            !integer(fields, "x", 0, font_.pageWidth_, x) ||
            !integer(fields, "y", 0, font_.pageHeight_, y) ||
            !integer(fields, "width", 0, font_.pageWidth_ - x, width) ||
            !integer(fields, "height", 0, font_.pageHeight_ - y, height) ||
            !integer(fields, "xoffset", -kMaxOffset, kMaxOffset, xOffset) ||
            !integer(fields, "yoffset", -kMaxOffset, kMaxOffset, yOffset) ||
            !integer(fields, "xadvance", -kMaxOffset, kMaxOffset, xAdvance)) {
            return false;
        }
        // Without a page field the glyph is on page 0, which exists because 'common' demands at
        // least one page.
        if (fields.find("page") &&
            !integer(fields, "page", 0, static_cast<long long>(font_.pageFiles_.size()) - 1,
                     page)) {
            return false;
        }
        BMFontGlyph glyph;
        glyph.id = static_cast<uint32_t>(id);
        glyph.rect = {{static_cast<float>(x), static_cast<float>(y)},
                      {static_cast<float>(width), static_cast<float>(height)}};
        glyph.xOffset = static_cast<float>(xOffset);
        glyph.yOffset = static_cast<float>(yOffset);
        glyph.xAdvance = static_cast<float>(xAdvance);
        glyph.page = static_cast<int>(page);
        // emplace() leaves an existing entry alone and reports false, which is how a repeated id
        // is noticed.
        if (!font_.glyphs_.emplace(glyph.id, glyph).second) {
            return problem("char " + std::to_string(id) + " given twice");
        }
        return true;
    }

    // Needs nothing from 'common', so it doesn't check for it, and neither character has to have a
    // glyph.
    bool readKerning(const Fields& fields) {
        long long first = 0, second = 0, amount = 0;
        if (!integer(fields, "first", 0, kMaxCodePoint, first) ||
            !integer(fields, "second", 0, kMaxCodePoint, second) ||
            !integer(fields, "amount", -kMaxOffset, kMaxOffset, amount)) {
            return false;
        }
        // The first character fills the upper 32 bits: 'A' then 'V' gives 0x0000004100000056.
        // BMFont::kerning() builds the same key, so the two must change together.
        const uint64_t key = (static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second);
        font_.kernings_[key] = static_cast<int>(amount);  // a repeated pair: the last one counts
        return true;
    }

    // source_ and tag_ are views of the caller's strings and are not valid past the parse() call.
    std::string_view source_;
    std::string_view tag_;
    std::string problem_;
    bool sawCommon_ = false;
    BMFont font_;
};

BMFont BMFont::parse(std::string_view text, std::string_view sourceName) {
    return BMFontParser(sourceName).run(text);
}

// Null when the font lacks the character. Otherwise the pointer leads into the font's own map, so
// it must not outlive the font.
const BMFontGlyph* BMFont::glyph(uint32_t codePoint) const {
    const auto found = glyphs_.find(codePoint);
    return found == glyphs_.end() ? nullptr : &found->second;
}

// The order of the pair counts, and 0 stands both for no entry and for an unknown character. The
// empty check saves fonts without kerning a lookup per glyph.
int BMFont::kerning(uint32_t first, uint32_t second) const {
    if (kernings_.empty()) {
        return 0;
    }
    const auto found = kernings_.find((static_cast<uint64_t>(first) << 32) | second);
    return found == kernings_.end() ? 0 : found->second;
}

}  // namespace petal
