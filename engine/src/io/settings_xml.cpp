#include "io/settings_xml.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>

#include "io/ascii_text.h"
#include "io/utf8.h"

namespace petal::detail {
namespace {

class StringWriter : public pugi::xml_writer {
  public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

  private:
    std::string& out_;
};

std::string at(std::string_view xml, const pugi::xml_node& node) {
    const int line = lineAtOffset(xml, node.offset_debug());
    return line > 0 ? "line " + std::to_string(line) + ": " : std::string();
}

std::string_view withoutPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

bool parseBool(std::string_view text, bool& value) {
    if (equalsLowerAscii(text, "true")) {
        value = true;
        return true;
    }
    if (equalsLowerAscii(text, "false")) {
        value = false;
        return true;
    }
    return false;
}

bool parseInt(std::string_view text, int& value) {
    text = withoutPlus(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool parseFloat(std::string_view text, float& value) {
    text = withoutPlus(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "&#" + std::to_string(static_cast<int>(c)) + ";";
                } else {
                    out += c;
                }
        }
    }
}

bool isKeptElement(std::string_view name) {
    return name == "string" || name == "long" || name == "set" || name == "null";
}

// The end (one past the '>') of the element whose start tag opens at `start` in a well-formed
// `xml`, or npos.
size_t elementEnd(std::string_view xml, size_t start) {
    int depth = 0;
    size_t i = start;
    const auto skipPast = [&](std::string_view close) {
        const size_t found = xml.find(close, i);
        i = found == std::string_view::npos ? found : found + close.size();
    };
    while (i < xml.size()) {
        const std::string_view rest = xml.substr(i);
        if (rest.front() != '<') {
            ++i;
        } else if (rest.starts_with("<!--")) {
            skipPast("-->");
        } else if (rest.starts_with("<![CDATA[")) {
            skipPast("]]>");
        } else if (rest.starts_with("<?")) {
            skipPast("?>");
        } else if (rest.starts_with("</")) {
            skipPast(">");
            if (--depth == 0) {
                return i;
            }
        } else {
            // A start tag: its end is the first '>' outside a quoted attribute value.
            char quote = 0;
            size_t j = i + 1;
            for (; j < xml.size(); ++j) {
                const char c = xml[j];
                if (quote != 0) {
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (j >= xml.size()) {
                return std::string_view::npos;
            }
            i = j + 1;
            if (xml[j - 1] != '/') {
                ++depth;
            } else if (depth == 0) {
                return i;
            }
        }
    }
    return std::string_view::npos;
}

// The kept element `node` as the file wrote it, so that a host's entry goes back byte for byte;
// when its text cannot be found in `xml` (a file in another encoding) or does not read back as
// the same element, pugixml's compact form of it.
std::string keptElementText(std::string_view xml, const pugi::xml_node& node) {
    std::string compact;
    StringWriter compactWriter(compact);
    node.print(compactWriter, "", pugi::format_raw);

    // pugixml gives an element's offset as that of its name, just past the '<'.
    const ptrdiff_t offset = node.offset_debug();
    if (offset < 1 || static_cast<size_t>(offset) >= xml.size() || xml[offset - 1] != '<') {
        return compact;
    }
    const size_t start = static_cast<size_t>(offset) - 1;
    const size_t end = elementEnd(xml, start);
    if (end == std::string_view::npos) {
        return compact;
    }
    const std::string_view source = xml.substr(start, end - start);
    pugi::xml_document again;
    if (!again.load_buffer(source.data(), source.size(), pugi::parse_default & ~pugi::parse_eol,
                           pugi::encoding_utf8)) {
        return compact;
    }
    std::string reread;
    StringWriter rereadWriter(reread);
    again.document_element().print(rereadWriter, "", pugi::format_raw);
    return reread == compact ? std::string(source) : compact;
}

}  // namespace

std::string boolText(bool value) {
    return value ? "true" : "false";
}

std::string intText(int value) {
    return std::to_string(value);
}

std::string floatText(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

bool isStorableKey(std::string_view key) {
    return !key.empty() && isValidUtf8(key) && !hasControlCharacter(key);
}

namespace {

// How many cuts before the fault a truncated file is tried at, back from the fault.
constexpr int kCutsTried = 64;

bool parseMap(std::string_view xml, SettingsEntries& out, std::string& reason,
              std::vector<std::string>* dropped, bool mayEndEarly);

// A file cut short (a write that stopped, a disk that filled) fails to parse in its last element
// or just past it. Its whole entries are those before the last '>' (one end of a tag) from which
// the text, closed by "</map>", parses as a map: tried back from the fault, at most kCutsTried
// times. True with those entries in `out` and a line in `dropped` when one of at least one entry
// is found.
bool salvageCutFile(std::string_view xml, const pugi::xml_parse_result& fault, SettingsEntries& out,
                    std::vector<std::string>& dropped) {
    // pugixml may place the fault one past the text's end.
    const size_t at =
        std::min(static_cast<size_t>(std::max<ptrdiff_t>(0, fault.offset)), xml.size());
    if (xml.find('<', at + 1) != std::string_view::npos) {
        return false;  // a fault with tags after it: damage inside, not a file cut short
    }
    size_t from = at;  // the fault may lie on the '>' of the last whole entry itself
    for (int tries = 0; tries < kCutsTried; ++tries) {
        const size_t close = xml.rfind('>', from);
        if (close == std::string_view::npos || close == 0) {
            return false;
        }
        const std::string whole = std::string(xml.substr(0, close + 1)) + "\n</map>\n";
        std::string why;
        std::vector<std::string> inner;
        if (parseMap(whole, out, why, &inner, false) && !out.empty()) {
            dropped.push_back("the file ends inside an entry (line " +
                              std::to_string(std::max(1, lineAtOffset(xml, fault.offset))) + ": " +
                              fault.description() + "); " + std::to_string(out.size()) +
                              " whole entries before it are kept");
            dropped.insert(dropped.end(), inner.begin(), inner.end());
            return true;
        }
        out.clear();
        from = close - 1;
    }
    return false;
}

bool parseMap(std::string_view xml, SettingsEntries& out, std::string& reason,
              std::vector<std::string>* dropped, bool mayEndEarly) {
    out.clear();
    pugi::xml_document document;
    // Line ends are left as they are so that kept host entries are written back unchanged.
    const pugi::xml_parse_result parsed = document.load_buffer(
        xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_eol, pugi::encoding_auto);
    if (!parsed) {
        if (dropped != nullptr && mayEndEarly && salvageCutFile(xml, parsed, out, *dropped)) {
            return true;
        }
        reason = "not XML: line " + std::to_string(std::max(1, lineAtOffset(xml, parsed.offset))) +
                 ": " + parsed.description();
        return false;
    }
    pugi::xml_node root;
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            reason = at(xml, node) + "text outside the root element";
            return false;
        }
        if (node.type() != pugi::node_element) {
            continue;
        }
        if (root) {
            reason = at(xml, node) + "a second root element <" + node.name() + ">";
            return false;
        }
        root = node;
    }
    if (std::strcmp(root.name(), "map") != 0) {
        reason = at(xml, root) + "root element is <" + root.name() + ">, expected <map>";
        return false;
    }
    SettingsEntries entries;
    for (const pugi::xml_node& node : root.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            reason = at(xml, node) + "text inside <map>";
            return false;
        }
        if (node.type() != pugi::node_element) {
            continue;
        }
        const std::string_view element = node.name();
        const pugi::xml_attribute nameAttribute = node.attribute("name");
        // A fault of this entry alone: dropped when salvaging, fatal otherwise.
        const auto entryFault = [&](std::string why) {
            if (dropped == nullptr) {
                reason = std::move(why);
                return false;
            }
            dropped->push_back(std::move(why));
            return true;
        };
        if (!nameAttribute) {
            if (!entryFault(at(xml, node) + "<" + std::string(element) + "> without a name")) {
                return false;
            }
            continue;
        }
        const std::string key = nameAttribute.value();
        SettingsStore::Entry entry;
        if (isKeptElement(element)) {
            entry.type = SettingType::Other;
            entry.text = keptElementText(xml, node);
        } else {
            const pugi::xml_attribute valueAttribute = node.attribute("value");
            const std::string_view value = valueAttribute.value();
            bool good = static_cast<bool>(valueAttribute);
            if (element == "boolean") {
                entry.type = SettingType::Bool;
                good = good && parseBool(value, entry.boolValue);
                entry.text = boolText(entry.boolValue);
            } else if (element == "int") {
                entry.type = SettingType::Int;
                good = good && parseInt(value, entry.intValue);
                entry.text = intText(entry.intValue);
            } else if (element == "float") {
                entry.type = SettingType::Float;
                good = good && parseFloat(value, entry.floatValue);
                entry.text = floatText(entry.floatValue);
            } else {
                if (!entryFault(at(xml, node) + "unknown element <" + std::string(element) + ">")) {
                    return false;
                }
                continue;
            }
            if (!good) {
                if (!entryFault(at(xml, node) + "bad value '" + std::string(value) + "' for " +
                                settingTypeName(entry.type) + " key '" + key + "'")) {
                    return false;
                }
                continue;
            }
        }
        const auto [place, added] = entries.emplace(key, entry);
        if (!added) {
            const std::string first = settingTypeName(place->second.type);
            const std::string second = settingTypeName(entry.type);
            if (!entryFault(at(xml, node) + "key '" + key + "' given twice" +
                            (first == second ? " (" + first + ")"
                                             : " (" + first + ", then " + second + ")"))) {
                return false;
            }
        }
    }
    out = std::move(entries);
    return true;
}

}  // namespace

bool parseSettingsXml(std::string_view xml, SettingsEntries& out, std::string& reason,
                      std::vector<std::string>* dropped) {
    return parseMap(xml, out, reason, dropped, true);
}

std::string formatSettingsXml(const SettingsEntries& entries) {
    std::string out = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n";
    if (entries.empty()) {
        out += "<map />\n";
        return out;
    }
    out += "<map>\n";
    for (const auto& [key, entry] : entries) {
        out += "    ";
        if (entry.type == SettingType::Other) {
            out += entry.text;
            out += "\n";
            continue;
        }
        static const char* const kElements[] = {"boolean", "int", "float"};
        out += "<";
        out += kElements[static_cast<int>(entry.type)];
        out += " name=\"";
        appendEscaped(out, key);
        out += "\" value=\"";
        out += entry.text;
        out += "\" />\n";
    }
    out += "</map>\n";
    return out;
}

}  // namespace petal::detail
