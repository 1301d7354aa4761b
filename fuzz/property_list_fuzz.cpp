// Property-list reader: never crashes, reports failures with a line, and whatever it reads the
// writer writes in a form that reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "petal/property_list.h"
#include "quiet_log.h"

namespace {

// Touches every accessor on the tree, as a game reading a particle file would.
void walk(const petal::PlistValue& value, int depth) {
    (void)value.asString();
    (void)value.asInt();
    (void)value.asFloat();
    (void)value.asBool();
    (void)value.atKey("key").atIndex(3);
    if (depth > 300) {
        std::abort();  // the reader promised to limit nesting
    }
    for (const petal::PlistValue& item : value.items()) {
        walk(item, depth + 1);
    }
    for (const petal::PlistEntry& entry : value.entries()) {
        if (value.findKey(entry.key) != &entry.value) {
            std::abort();
        }
        walk(entry.value, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const petal::PlistReadResult read = petal::parsePropertyList(xml);
    if (!read.ok()) {
        if (read.line <= 0 || !read.root.isNull()) {
            std::abort();
        }
        return 0;
    }
    walk(read.root, 1);
    const std::string written = petal::formatPropertyList(read.root);
    if (written.empty()) {
        std::abort();  // anything read can be written
    }
    const petal::PlistReadResult again = petal::parsePropertyList(written);
    if (!again.ok() || petal::formatPropertyList(again.root) != written) {
        std::abort();
    }
    return 0;
}
