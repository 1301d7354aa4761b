/*
 * Turns XML property lists, from memory or from a file, into PlistValue trees. pugixml first
 * builds a document; then readDocument checks the outer <plist> and readValue descends, with
 * readDictionary and readArray calling it back for their children one level deeper. Every read
 * step returns false on failure and its caller passes that up at once, so the first error is the
 * one reported, with its line number. A failed parse gives a null root and not a partial tree, and
 * the two public functions log the error as well as returning it.
 */
#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cstring>
#include <pugixml.hpp>

#include "io/ascii_text.h"
#include "io/base64.h"
#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/property_list.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.plist";

std::string_view trimmed(std::string_view text) {
    return detail::trimAsciiSpace(text);
}

bool isBlank(const char* text) {
    return trimmed(text).empty();
}

// Limits quoted input to 24 bytes, so that a long text node cannot flood the error message.
std::string shortened(std::string_view text) {
    text = trimmed(text);
    return text.size() <= 24 ? std::string(text) : std::string(text.substr(0, 24)) + "...";
}

bool isTextNode(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Unlike asInt64 on a string, this accepts the text only if all of it is a number, and it writes
// value only on success. Sign and "0x" are taken off by hand because from_chars reads neither into
// an unsigned number: "-0x10" leaves "10" in base 16 and gives -16.
bool parseInteger(std::string_view text, int64_t& value) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is too short for this branch; it is then read as decimal, stops at the 'x' and
    // fails.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Unsigned, so that it can hold 2^63, the magnitude of INT64_MIN.
    uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    if (negative) {
        if (magnitude > 9223372036854775808ull) {
            return false;
        }
        // 2^63 does not fit in int64_t, so it cannot be cast and negated like the others.
        value = magnitude == 9223372036854775808ull ? INT64_MIN : -static_cast<int64_t>(magnitude);
        return true;
    }
    if (magnitude > static_cast<uint64_t>(INT64_MAX)) {
        return false;
    }
    value = static_cast<int64_t>(magnitude);
    return true;
}

bool parseReal(std::string_view text, double& value) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string copy(trimmed(text));
    // Empty text must be refused here: strtod_l would consume nothing, and the end test below
    // would then pass.
    if (copy.empty() || cLocale == locale_t{}) {
        return false;
    }
    char* end = nullptr;
    value = strtod_l(copy.c_str(), &end, cLocale);
    // The number must reach the end of the text, so "1.5x" is refused. On failure value may
    // already have been overwritten.
    return end == copy.c_str() + copy.size();
}

// Serves a single run and keeps only a view of the XML, so the text must outlive the reader.
class Reader {
  public:
    explicit Reader(std::string_view xml) : xml_(xml) {}

    PlistReadResult run() {
        PlistReadResult result;
        pugi::xml_document document;
        // parse_ws_pcdata keeps text nodes made of white space alone, which pugixml drops by
        // default, so a <string> holding one space stays intact. In return, the container readers
        // have to skip the blank nodes between elements.
        const pugi::xml_parse_result parsed =
            document.load_buffer(xml_.data(), xml_.size(),
                                 pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
        if (!parsed) {
            failAt(parsed.offset, parsed.description());
        } else {
            readDocument(document, result.root);
        }
        if (!error_.empty()) {
            result.root = PlistValue();
            result.error = error_;
            result.line = line_;
        }
        return result;
    }

  private:
    // Returns false so that a caller can report and leave in one statement. Later errors are
    // ignored once one is stored.
    bool failAt(ptrdiff_t offset, const std::string& message) {
        if (error_.empty()) {
            // Whatever lineAtOffset gives for an unknown position, the reported line is at least
            // 1.
            line_ = std::max(1, detail::lineAtOffset(xml_, offset));
            error_ = "line " + std::to_string(line_) + ": " + message;
        }
        return false;
    }

    bool fail(const pugi::xml_node& node, const std::string& message) {
        return failAt(node.offset_debug(), message);
    }

    // Text nodes start at the end of the previous tag; point at their first visible character.
    bool failText(const pugi::xml_node& node, const std::string& where) {
        const std::string_view value = node.value();
        const size_t visible = value.find_first_not_of(" \t\r\n");
        const ptrdiff_t offset = node.offset_debug();
        // In "\n  junk" the first visible character is at index 3, so the offset moves past the
        // line break and the error names the line that holds the word. An unknown offset or blank
        // text is passed on unchanged.
        return failAt(offset < 0 || visible == std::string_view::npos
                          ? offset
                          : offset + static_cast<ptrdiff_t>(visible),
                      "text '" + shortened(value) + "' in " + where);
    }

    static std::string tag(const pugi::xml_node& node) {
        return std::string("<") + node.name() + ">";
    }

    bool readDocument(const pugi::xml_document& document, PlistValue& out) {
        const pugi::xml_node root = document.document_element();
        // pugixml itself accepts several top-level elements, so a second one has to be caught
        // here.
        for (pugi::xml_node sibling = root.next_sibling(); sibling;
             sibling = sibling.next_sibling()) {
            if (sibling.type() == pugi::node_element) {
                return fail(sibling, "a second root element " + tag(sibling));
            }
        }
        if (std::strcmp(root.name(), "plist") != 0) {
            return fail(root, "root element is " + tag(root) + ", expected <plist>");
        }
        pugi::xml_node value;
        for (const pugi::xml_node& child : root.children()) {
            if (isTextNode(child)) {
                if (!isBlank(child.value())) {
                    return failText(child, "<plist>");
                }
                continue;
            }
            if (child.type() != pugi::node_element) {
                continue;
            }
            // An empty node handle tests false, so value also records whether an element has been
            // seen.
            if (value) {
                return fail(child, "<plist> holds more than one value");
            }
            value = child;
        }
        if (!value) {
            return fail(root, "<plist> holds no value");
        }
        // The outermost value is level 1, so kPlistMaxDepth is the number of containers that may
        // be nested.
        return readValue(value, 1, out);
    }

    // Concatenated text of a scalar element; an element inside it is an error.
    bool readText(const pugi::xml_node& node, std::string& out) {
        // CDATA sections split the content into several nodes, so the pieces are joined:
        // ab<![CDATA[c]]> gives "abc". White space is kept, and callers that do not want it trim
        // it themselves.
        out.clear();
        for (const pugi::xml_node& child : node.children()) {
            if (isTextNode(child)) {
                out += child.value();
            } else if (child.type() == pugi::node_element) {
                return fail(child, tag(node) + " holds an element " + tag(child));
            }
        }
        return true;
    }

    // Walks the children in two states: while pendingKey is empty a <key> must come next,
    // otherwise its value must. Blank text between elements changes neither state.
    bool readDictionary(const pugi::xml_node& node, int depth, PlistValue& out) {
        std::vector<PlistEntry> entries;
        pugi::xml_node pendingKey;
        std::string key;
        for (const pugi::xml_node& child : node.children()) {
            if (isTextNode(child)) {
                if (!isBlank(child.value())) {
                    return failText(child, "<dict>");
                }
                continue;
            }
            if (child.type() != pugi::node_element) {
                continue;
            }
            const bool isKey = std::strcmp(child.name(), "key") == 0;
            if (!pendingKey) {
                if (!isKey) {
                    return fail(child, tag(child) + " without a <key> in <dict>");
                }
                if (!readText(child, key)) {
                    return false;
                }
                // Keeping the node, not just a flag, lets a missing value be reported at the line
                // of its key.
                pendingKey = child;
                continue;
            }
            if (isKey) {
                return fail(pendingKey, "<key> without a value in <dict>");
            }
            PlistValue value;
            if (!readValue(child, depth + 1, value)) {
                return false;
            }
            // key is left in a moved-from state, which is fine because readText clears it before
            // the next use.
            entries.push_back(PlistEntry{std::move(key), std::move(value)});
            pendingKey = pugi::xml_node();
        }
        // The children ended while a value was still due.
        if (pendingKey) {
            return fail(pendingKey, "<key> without a value in <dict>");
        }
        // Repeated keys are no error; the last value wins when the entries are sorted.
        out = PlistValue::makeDictionaryFromEntries(std::move(entries));
        return true;
    }

    bool readArray(const pugi::xml_node& node, int depth, PlistValue& out) {
        std::vector<PlistValue> items;
        for (const pugi::xml_node& child : node.children()) {
            if (isTextNode(child)) {
                if (!isBlank(child.value())) {
                    return failText(child, "<array>");
                }
                continue;
            }
            if (child.type() != pugi::node_element) {
                continue;
            }
            // readValue would refuse a <key> too, but its message would not mention the array.
            if (std::strcmp(child.name(), "key") == 0) {
                return fail(child, "<key> in <array>");
            }
            PlistValue item;
            if (!readValue(child, depth + 1, item)) {
                return false;
            }
            items.push_back(std::move(item));
        }
        out = PlistValue::makeArrayFromItems(std::move(items));
        return true;
    }

    bool readValue(const pugi::xml_node& node, int depth, PlistValue& out) {
        const std::string_view name = node.name();
        if (name == "dict" || name == "array") {
            // The limit bounds the recursion and with it the stack. Only containers are checked,
            // so a scalar inside the deepest permitted container is still accepted.
            if (depth > kPlistMaxDepth) {
                return fail(node, "nesting deeper than " + std::to_string(kPlistMaxDepth));
            }
            return name == "dict" ? readDictionary(node, depth, out) : readArray(node, depth, out);
        }
        std::string text;
        if (name == "key") {
            return fail(node, "<key> outside a <dict>");
        }
        // Names are checked before the content is read, so that an unknown element with children
        // is reported as unknown and not for holding an element.
        const bool known = name == "string" || name == "integer" || name == "real" ||
                           name == "true" || name == "false" || name == "data" || name == "date";
        if (!known) {
            return fail(node, "unknown element " + tag(node));
        }
        if (!readText(node, text)) {
            return false;
        }
        if (name == "string") {
            // Strings are stored untrimmed, unlike numbers and dates.
            out = PlistValue::makeString(std::move(text));
        } else if (name == "integer") {
            int64_t value = 0;
            if (!parseInteger(text, value)) {
                return fail(node, "bad number '" + shortened(text) + "' in <integer>");
            }
            out = PlistValue::makeInteger(value);
        } else if (name == "real") {
            double value = 0.0;
            if (!parseReal(text, value)) {
                return fail(node, "bad number '" + shortened(text) + "' in <real>");
            }
            out = PlistValue::makeReal(value);
        } else if (name == "true" || name == "false") {
            // White space between the tags is tolerated, but <true>1</true> is an error.
            if (!isBlank(text.c_str())) {
                return fail(node, tag(node) + " holds text");
            }
            out = PlistValue::makeBoolean(name == "true");
        } else if (name == "data") {
            std::string bytes;
            if (!detail::decodeBase64(text, bytes)) {
                return fail(node, "bad base64 in <data>");
            }
            out = PlistValue::makeData(std::move(bytes));
        } else {
            // Only "date" is left at this point. The text is stored trimmed, without checking that
            // it forms a date.
            out = PlistValue::makeDate(std::string(trimmed(text)));
        }
        return true;
    }

    std::string_view xml_;
    // Empty means no error so far; failAt and run both test it that way.
    std::string error_;
    int line_ = 0;
};

}  // namespace

PlistReadResult parsePropertyList(std::string_view xml) {
    PlistReadResult result = Reader(xml).run();
    if (!result.ok()) {
        logWarning(kTag, "property list in memory: %s", result.error.c_str());
    }
    return result;
}

// Accepts whatever FileUtils can resolve to a full path. A name that does not resolve gives an
// error without a line prefix, since no document was read.
PlistReadResult loadPropertyList(std::string_view nameOrPath) {
    const FileUtils& files = FileUtils::shared();
    // The log call needs NUL-terminated text, so the view is copied.
    const std::string shown(nameOrPath);
    PlistReadResult result;
    if (files.fullPathFor(nameOrPath).empty()) {
        result.error = "cannot read '" + shown + "'";
        logWarning(kTag, "%s", result.error.c_str());
        return result;
    }
    // This string has to stay alive while the reader runs, because the reader only views it.
    const std::string text = files.readText(nameOrPath);
    result = Reader(text).run();
    if (!result.ok()) {
        logWarning(kTag, "%s: %s", shown.c_str(), result.error.c_str());
    }
    return result;
}

}  // namespace petal
