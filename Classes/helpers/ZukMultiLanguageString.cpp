/*
 * Looks up a phrase by key and picks the array entry for LanguageID, then the English entry, then
 * the key itself. Whichever text wins is copied into an autoreleased object, because the table is
 * local to the call and is gone when it returns. Faults go through warnOnce, which remembers its
 * messages for the life of the process.
 */
#include "helpers/ZukMultiLanguageString.h"

#include <set>

#include "petal/log.h"
#include "petal/property_list.h"
#include "petal/ref.h"
#include "state/SharedState.h"

namespace {

constexpr const char* kTag = "ZukMultiLanguageString";

// Holds a looked-up text until the frame's autorelease pool drains.
class PooledText : public petal::Ref {
  public:
    explicit PooledText(std::string text) : text_(std::move(text)) {}
    const char* c_str() const { return text_.c_str(); }

  private:
    std::string text_;
};

const char* pooled(std::string text) {
    return petal::autoreleased(new PooledText(std::move(text)))->c_str();
}

// Warns about each distinct fault the first time it is met.
void warnOnce(const std::string& fault) {
    static std::set<std::string> told;
    // The whole message is what is remembered, so one phrase lacking entries in two languages
    // warns once for each.
    if (told.insert(fault).second) {
        petal::logWarning(kTag, "%s", fault.c_str());
    }
}

bool holdsEntry(const petal::PlistValue& entries, int index) {
    // The sign is tested before the cast, as -1 would become a huge size_t, and the size before
    // atIndex, so no position outside the array is read.
    return index >= 0 && static_cast<size_t>(index) < entries.size() &&
           entries.atIndex(static_cast<size_t>(index)).type() == petal::PlistType::String;
}

}  // namespace

const char* ZukMultiLanguageString(const std::string& key) {
    const petal::PlistReadResult table = petal::loadPropertyList(kMultiLanguageTableName);
    const petal::PlistValue& entries = table.root.atKey(key);
    if (!entries.isArray()) {
        // The missing-table message leaves the key out, so it is logged once and not once per
        // phrase.
        warnOnce(table.root.isDictionary()
                     ? "no translations of \"" + key + "\" in " + kMultiLanguageTableName +
                           "; showing the key"
                     : std::string(kMultiLanguageTableName) +
                           " is missing or not a dictionary; showing keys as they are");
        return pooled(key);
    }

    // LanguageID 11 reads entry 10 without a Warning; 12 is kept, fails holdsEntry in an array of
    // 11, warns and then reads 10.
    int index = LanguageID == 11 ? kEnglishLanguageID : LanguageID;
    if (!holdsEntry(entries, index)) {
        warnOnce("no entry " + std::to_string(LanguageID) + " for \"" + key + "\" (" +
                 std::to_string(entries.size()) + " entries); using English");
        index = kEnglishLanguageID;
        if (!holdsEntry(entries, index)) {
            warnOnce("no English entry for \"" + key + "\"; showing the key");
            return pooled(key);
        }
    }
    std::string text = entries.atIndex(static_cast<size_t>(index)).asString();
    petal::logDebug(kTag, "String %s", text.c_str());
    petal::logDebug(kTag, "LanguageID %d", index);
    return pooled(std::move(text));
}
