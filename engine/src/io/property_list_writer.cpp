/*
 * Turns a tree of property-list values into XML text and can save it to a file. A Writer walks the
 * tree once, appending to a single string, and the first value that has no XML form stops the walk
 * with a message. formatPropertyList logs that message and returns an empty string, which
 * savePropertyList takes as the sign to leave the file alone.
 */
#include <charconv>

#include "io/base64.h"
#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/property_list.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.plist";

class Writer {
  public:
    // The root may be a scalar or a container; it sits at indent level 0 and nesting depth 1. On
    // false, out_ holds a half-written document, so only error() is of use.
    bool run(const PlistValue& root) {
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
        if (!write(root, 0, 1)) {
            return false;
        }
        out_ += "</plist>\n";
        return true;
    }

    std::string& text() { return out_; }
    const std::string& error() const { return error_; }

  private:
    void indent(int level) { out_.append(static_cast<size_t>(level), '\t'); }

    // Escapes markup and the control characters XML would otherwise change on reading
    // (a raw '\r' reads back as '\n'). A NUL cannot be carried at all.
    bool appendEscaped(std::string_view text) {
        for (const char c : text) {
            switch (c) {
                case '&':
                    out_ += "&amp;";
                    break;
                case '<':
                    out_ += "&lt;";
                    break;
                case '>':
                    out_ += "&gt;";
                    break;
                case '\t':
                case '\n':
                    out_ += c;
                    break;
                case '\0':
                    error_ = "a string holds a NUL character";
                    return false;
                default:
                    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                    // -61 there and would be written as a character reference instead of being
                    // copied. A '\r' does take this branch and becomes "&#13;".
                    if (static_cast<unsigned char>(c) < 0x20) {
                        out_ += "&#" + std::to_string(static_cast<int>(c)) + ";";
                    } else {
                        out_ += c;
                    }
            }
        }
        return true;
    }

    bool element(const char* name, std::string_view text, int level) {
        indent(level);
        out_ += "<";
        out_ += name;
        out_ += ">";
        if (!appendEscaped(text)) {
            return false;
        }
        out_ += "</";
        out_ += name;
        out_ += ">\n";
        return true;
    }

    bool write(const PlistValue& value, int level, int depth) {
        switch (value.type()) {
            case PlistType::Null:
                error_ = "a null value has no property-list form";
                return false;
            case PlistType::Boolean:
                indent(level);
                out_ += value.asBool() ? "<true/>\n" : "<false/>\n";
                return true;
            case PlistType::Integer:
                return element("integer", std::to_string(value.asInt64()), level);
            case PlistType::Real:
                return element("real", value.asString(), level);
            case PlistType::String:
                return element("string", value.asString(), level);
            case PlistType::Date:
                return element("date", value.asString(), level);
            case PlistType::Data:
                // Encoded first, so that arbitrary bytes, NUL included, get past appendEscaped.
                return element("data", detail::encodeBase64(value.asString()), level);
            case PlistType::Array:
            case PlistType::Dictionary:
                break;
        }
        // Tested after the scalar cases, so a scalar inside a container at depth kPlistMaxDepth is
        // still written, while a container there, even an empty one, fails. The limit also bounds
        // the recursion.
        if (depth > kPlistMaxDepth) {
            error_ = "nesting deeper than " + std::to_string(kPlistMaxDepth);
            return false;
        }
        const bool dictionary = value.isDictionary();
        indent(level);
        if (value.size() == 0) {
            out_ += dictionary ? "<dict/>\n" : "<array/>\n";
            return true;
        }
        out_ += dictionary ? "<dict>\n" : "<array>\n";
        if (dictionary) {
            for (const PlistEntry& entry : value.entries()) {
                // A dict holds its pairs as alternating siblings, so each key must come directly
                // before its value.
                if (!element("key", entry.key, level + 1) ||
                    !write(entry.value, level + 1, depth + 1)) {
                    return false;
                }
            }
        } else {
            for (const PlistValue& item : value.items()) {
                if (!write(item, level + 1, depth + 1)) {
                    return false;
                }
            }
        }
        indent(level);
        out_ += dictionary ? "</dict>\n" : "</array>\n";
        return true;
    }

    std::string out_;
    std::string error_;
};

}  // namespace

// An empty result can only mean failure, as a successful run writes at least the XML header.
std::string formatPropertyList(const PlistValue& root) {
    Writer writer;
    if (!writer.run(root)) {
        logWarning(kTag, "cannot write property list: %s", writer.error().c_str());
        return {};
    }
    // text() returns a reference to a member, which would be copied without the move.
    return std::move(writer.text());
}

bool savePropertyList(std::string_view nameOrPath, const PlistValue& root) {
    const std::string text = formatPropertyList(root);
    return !text.empty() && FileUtils::shared().writeText(nameOrPath, text);
}

}  // namespace petal
