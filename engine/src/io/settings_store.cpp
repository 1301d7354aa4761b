/*
 * Keeps typed settings under string keys, either in memory with an XML file behind them or in a
 * host backend. open loads the file and decides whether flush may later write it, which writable_
 * carries between the two. Getters share read and setters share store, and both switch to the
 * backend when one is set, leaving the in-memory entries untouched. A damaged file is moved aside
 * under a numbered name before flush may write a new one, and a file that cannot be read stays as
 * it is.
 */
#include "petal/settings_store.h"

#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "io/file_read.h"
#include "io/path_rules.h"
#include "io/settings_xml.h"
#include "petal/atomic_write.h"
#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/settings_backend.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.settings";
constexpr size_t kKeptAsideCopies = 3;

std::string quoted(std::string_view key) {
    std::string text(1, '\'');
    text.append(key).push_back('\'');
    return text;
}

// The numbers n of the "<path>.damaged-<n>" files beside `path`, lowest first.
std::vector<int> asideNumbers(const std::string& path) {
    // `path` has to contain a '/', as the part before the last one is the directory to scan.
    const size_t slash = path.rfind('/');
    const std::string directory = path.substr(0, slash);
    const std::string prefix = path.substr(slash + 1) + ".damaged-";
    std::vector<int> numbers;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        int n = 0;
        const char* digits = name.c_str() + prefix.size();
        const auto [end, fault] = std::from_chars(digits, name.c_str() + name.size(), n);
        // The whole rest of the name must be a positive number: "x.xml.damaged-12" gives 12, while
        // "x.xml.damaged-12.bak" and a number too large for int are skipped.
        if (fault == std::errc() && end == name.c_str() + name.size() && n > 0) {
            numbers.push_back(n);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Keeps only the newest kKeptAsideCopies set-aside files, so damage that repeats every launch
// cannot fill the directory.
void pruneAside(const std::string& path) {
    const std::vector<int> numbers = asideNumbers(path);
    // Adding to i instead of subtracting from size() keeps the unsigned arithmetic from wrapping
    // when there are fewer than three numbers. With {1, 2, 3, 5} only i = 0 passes, so 1 goes and
    // 2, 3 and 5 stay.
    for (size_t i = 0; i + kKeptAsideCopies < numbers.size(); ++i) {
        const std::string old = path + ".damaged-" + std::to_string(numbers[i]);
        if (::unlink(old.c_str()) == 0) {
            logInfo(kTag, "removed the old set-aside settings file %s", old.c_str());
        }
    }
}

// Links `path` to the next "<path>.damaged-<n>" (n past every existing one) without ever
// replacing a file: link() fails when the name is taken, so the check and the link are one step.
// `keepOriginal` false moves the file; true leaves it in place too (a salvaged file, replaced by
// the next flush).
std::string setAside(const std::string& path, bool keepOriginal) {
    const std::vector<int> numbers = asideNumbers(path);
    std::string aside;
    // Starts past the highest number rather than filling gaps, so {2, 5} gives 6. A higher number
    // thus means a newer copy, which pruneAside relies on.
    for (int n = numbers.empty() ? 1 : numbers.back() + 1; n < INT_MAX; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (!keepOriginal) {
                ::unlink(path.c_str());
            }
            break;
        }
        if (errno == EEXIST) {
            continue;
        }
        // File systems without hard links: a checked rename, or a copy to keep the original.
        std::error_code error;
        // rename() would replace an existing target, so a name that is taken, or cannot be
        // checked, ends the attempt. The empty result tells the caller that nothing was set aside.
        if (std::filesystem::exists(aside, error) || error) {
            return {};
        }
        const bool done = keepOriginal ? std::filesystem::copy_file(path, aside, error) && !error
                                       : ::rename(path.c_str(), aside.c_str()) == 0;
        if (!done) {
            return {};
        }
        break;
    }
    pruneAside(path);
    return aside;
}

bool storeInBackend(SettingsBackend& backend, std::string_view key,
                    const SettingsStore::Entry& entry) {
    switch (entry.type) {
        case SettingType::Bool:
            return backend.setBool(key, entry.boolValue);
        case SettingType::Int:
            return backend.setInt(key, entry.intValue);
        case SettingType::Float:
            return backend.setFloat(key, entry.floatValue);
        case SettingType::Other:
            break;
    }
    return false;  // the store never sets a host's own types
}

// The type an entry is stored as, for a log line: a kept host entry by its element's name
// ("string", "long", "set", "null").
std::string storedTypeName(const SettingsStore::Entry& entry) {
    if (entry.type != SettingType::Other) {
        return settingTypeName(entry.type);
    }
    // For a text that opens a string element with a name attribute, the blank at index 7 ends the
    // search, and characters 1 to 6 give "string".
    const std::string& text = entry.text;
    const size_t end = text.find_first_of(" \t\r\n/>", 1);
    return text.size() > 1 && text.front() == '<' && end != std::string::npos
               ? text.substr(1, end - 1)
               : settingTypeName(entry.type);
}

}  // namespace

const char* settingTypeName(SettingType type) {
    switch (type) {
        case SettingType::Bool:
            return "bool";
        case SettingType::Int:
            return "int";
        case SettingType::Float:
            return "float";
        case SettingType::Other:
            return "other";
    }
    return "other";
}

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

SettingsLoad SettingsStore::open(std::string_view fileName) {
    // State is reset before any check, so a refused open leaves no entries and no path, and a
    // later flush cannot write to the previously opened file.
    entries_.clear();
    warnedReads_.clear();
    path_.clear();
    writable_ = false;
    const std::string directory = FileUtils::shared().writablePath();
    if (fileName.find('/') != std::string_view::npos || !detail::isSafeRelativeName(fileName) ||
        fileName == ".") {
        logWarning(kTag, "refusing settings file name '%.*s': not a bare file name",
                   static_cast<int>(fileName.size()), fileName.data());
        return SettingsLoad::Refused;
    }
    if (directory.empty()) {
        logWarning(kTag, "cannot open settings '%.*s': no writable directory is set",
                   static_cast<int>(fileName.size()), fileName.data());
        return SettingsLoad::Refused;
    }
    // Joined without a separator, so writablePath() has to end in '/'.
    path_ = directory + std::string(fileName);
    removeStaleTemporaries(path_);

    // A file this large is no settings file the game wrote; reading it whole could exhaust
    // memory before the parser refuses it.
    struct stat info {};
    // A failed stat is no error here: readWholeFile then tells a missing file from an unreadable
    // one.
    if (::stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) {
        const std::string why = std::to_string(info.st_size) + " bytes, past the limit of " +
                                std::to_string(kMaxFileBytes);
        return setAsideDamaged(why);
    }

    std::string text;
    std::string reason;
    const detail::ReadStatus status = detail::readWholeFile(path_, text, &reason);
    if (status == detail::ReadStatus::Missing) {
        writable_ = true;
        return SettingsLoad::Missing;
    }
    if (status == detail::ReadStatus::Failed) {
        logWarning(kTag,
                   "cannot read settings file %s: %s; starting from defaults and leaving "
                   "the file alone",
                   path_.c_str(), reason.c_str());
        // writable_ stays false, so flush cannot replace a file whose content was never seen.
        return SettingsLoad::Unreadable;
    }
    std::vector<std::string> dropped;
    // Passing a list for dropped entries puts the parser in salvage mode: a bad entry is listed
    // and skipped, and a file cut short keeps its whole entries. Damage to the document's
    // structure, such as a wrong root element, still fails.
    if (!detail::parseSettingsXml(text, entries_, reason, &dropped)) {
        return setAsideDamaged(reason);
    }
    writable_ = true;
    if (dropped.empty()) {
        return SettingsLoad::Loaded;
    }
    for (const std::string& why : dropped) {
        logWarning(kTag, "settings file %s: dropped an entry (%s)", path_.c_str(), why.c_str());
    }
    // Where this makes a hard link, both names share one file, so the copy keeps the dropped
    // entries only if the next flush puts a new file in place instead of writing into this one.
    const std::string aside = setAside(path_, true);
    if (aside.empty()) {
        logWarning(kTag, "settings file %s: kept %zu good entries; cannot keep a copy aside (%s)",
                   path_.c_str(), entries_.size(), std::strerror(errno));
    } else {
        logWarning(kTag, "settings file %s: kept %zu good entries; the original is kept as %s",
                   path_.c_str(), entries_.size(), aside.c_str());
    }
    return SettingsLoad::Salvaged;
}

// Moves away the file that open could not use and starts empty. writable_ turns true only once the
// move has worked; on failure it keeps the false that open gave it, so flush leaves the damaged
// file alone.
SettingsLoad SettingsStore::setAsideDamaged(const std::string& reason) {
    entries_.clear();
    const std::string aside = setAside(path_, false);
    if (aside.empty()) {
        logWarning(kTag,
                   "damaged settings file %s (%s); cannot set it aside (%s), starting from "
                   "defaults and leaving the file alone",
                   path_.c_str(), reason.c_str(), std::strerror(errno));
        return SettingsLoad::Unreadable;
    }
    logWarning(kTag, "damaged settings file %s (%s); set aside as %s, starting from defaults",
               path_.c_str(), reason.c_str(), aside.c_str());
    writable_ = true;
    return SettingsLoad::Damaged;
}

// One body for the three getters: `fromBackend` and `fromEntry` name the backend call and the
// entry field for the same `type`, so callers must pass a matching set. A miss of any kind gives
// T{}, which is false, 0 or 0.0f.
template <typename T>
T SettingsStore::read(std::string_view key, SettingType type,
                      T (SettingsBackend::*fromBackend)(std::string_view, bool*),
                      T Entry::*fromEntry) const {
    if (backend_ == nullptr) {
        const Entry* entry = find(key, type);
        return entry != nullptr ? entry->*fromEntry : T{};
    }
    if (!detail::isStorableKey(key)) {
        return T{};
    }
    bool found = false;
    const T value = (backend_->*fromBackend)(key, &found);
    if (found) {
        return value;
    }
    noteBackendMiss(key, type);
    return T{};
}

bool SettingsStore::getBool(std::string_view key) const {
    return read(key, SettingType::Bool, &SettingsBackend::getBool, &Entry::boolValue);
}

int SettingsStore::getInt(std::string_view key) const {
    return read(key, SettingType::Int, &SettingsBackend::getInt, &Entry::intValue);
}

float SettingsStore::getFloat(std::string_view key) const {
    return read(key, SettingType::Float, &SettingsBackend::getFloat, &Entry::floatValue);
}

const SettingsStore::Entry* SettingsStore::find(std::string_view key, SettingType asked) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return nullptr;
    }
    // Types are not converted: an int 3 read as a float gives 0.0f and a warning.
    if (found->second.type != asked) {
        warnWrongType(key, asked, storedTypeName(found->second));
        return nullptr;
    }
    return &found->second;
}

void SettingsStore::noteBackendMiss(std::string_view key, SettingType asked) const {
    // Saves a second backend call for a pair already warned about. A key that is simply absent is
    // not recorded, so its type is asked for again on each miss.
    if (warnedReads_.contains({std::string(key), asked})) {
        return;
    }
    const std::optional<SettingType> stored = backend_->storedType(key);
    if (stored.has_value() && *stored != asked) {
        warnWrongType(key, asked, settingTypeName(*stored));
    }
}

void SettingsStore::warnWrongType(std::string_view key, SettingType asked,
                                  std::string_view stored) const {
    // The set holds pairs of key and asked type, so each pair is logged once until open or
    // setBackend clears it, and a read repeated in a loop does not flood the log.
    if (!warnedReads_.emplace(std::string(key), asked).second) {
        return;
    }
    logWarning(kTag, "key %s is stored as %.*s, read as %s: reading the default",
               quoted(key).c_str(), static_cast<int>(stored.size()), stored.data(),
               settingTypeName(asked));
}

std::optional<SettingType> SettingsStore::storedType(std::string_view key) const {
    if (backend_ != nullptr) {
        return detail::isStorableKey(key) ? backend_->storedType(key) : std::nullopt;
    }
    const auto found = entries_.find(key);
    return found != entries_.end() ? std::optional(found->second.type) : std::nullopt;
}

bool SettingsStore::hasKey(std::string_view key) const {
    return storedType(key).has_value();
}

// Shared end of the setters: the key check comes first, then the write, then the observer, which
// therefore runs only after success and can already read the new value. Setting an unchanged value
// notifies too.
bool SettingsStore::store(std::string_view key, Entry entry) {
    if (!detail::isStorableKey(key)) {
        logWarning(kTag, "refusing key %s: keys must be non-empty UTF-8 without control characters",
                   quoted(key).c_str());
        return false;
    }
    if (backend_ != nullptr) {
        // The backend reports its own failures.
        if (!storeInBackend(*backend_, key, entry)) {
            return false;
        }
    } else if (const auto found = entries_.find(key); found == entries_.end()) {
        entries_.emplace(std::string(key), entry);
    } else {
        // The whole entry is replaced, so a key can change type here, and a kept host element is
        // overwritten.
        found->second = entry;
    }
    if (observer_) {
        observer_(SettingChange{std::string(key), entry.type, entry.text});
    }
    return true;
}

// `text` has to match the value, since formatSettingsXml writes the text and not the typed field.
bool SettingsStore::setBool(std::string_view key, bool value) {
    return store(
        key, Entry{.type = SettingType::Bool, .boolValue = value, .text = detail::boolText(value)});
}

bool SettingsStore::setInt(std::string_view key, int value) {
    return store(
        key, Entry{.type = SettingType::Int, .intValue = value, .text = detail::intText(value)});
}

bool SettingsStore::setFloat(std::string_view key, float value) {
    // A file can still bring in such values: parseFloat accepts "NaN" and "Infinity", and
    // floatText gives them back in that form.
    if (!std::isfinite(value)) {
        logWarning(kTag, "refusing float %g for key %s: not a finite number",
                   static_cast<double>(value), quoted(key).c_str());
        return false;
    }
    return store(
        key,
        Entry{.type = SettingType::Float, .floatValue = value, .text = detail::floatText(value)});
}

bool SettingsStore::flush() {
    if (backend_ != nullptr) {
        return backend_->flush();
    }
    if (path_.empty()) {
        logWarning(kTag, "cannot flush settings: no file is open");
        return false;
    }
    // True only after open found no file, loaded one at least in part, or moved a damaged one
    // aside.
    if (!writable_) {
        logWarning(kTag, "not flushing settings over %s: that file could not be read",
                   path_.c_str());
        return false;
    }
    if (!FileUtils::shared().writeText(path_, toXml())) {
        logWarning(kTag, "flushing settings to %s failed", path_.c_str());
        return false;
    }
    return true;
}

// Covers the in-memory entries only; values held by a backend are not included.
std::string SettingsStore::toXml() const {
    return detail::formatSettingsXml(entries_);
}

bool SettingsStore::loadFromXml(std::string_view xml, std::string* reason) {
    // Parsed into a separate map so that a failure leaves the current entries as they were. No
    // list for dropped entries is passed, so a single bad entry fails the whole text.
    detail::SettingsEntries parsed;
    std::string why;
    if (!detail::parseSettingsXml(xml, parsed, why)) {
        if (reason != nullptr) {
            *reason = why;
        }
        return false;
    }
    entries_ = std::move(parsed);
    return true;
}

// Returns the previous backend so that a caller can put it back; null switches to the in-memory
// entries. Past warnings are cleared because they describe types stored in the other place.
SettingsBackend* SettingsStore::setBackend(SettingsBackend* backend) {
    SettingsBackend* old = backend_;
    backend_ = backend;
    warnedReads_.clear();
    return old;
}

SettingsStore::ChangeObserver SettingsStore::setChangeObserver(ChangeObserver observer) {
    ChangeObserver old = std::move(observer_);
    observer_ = std::move(observer);
    return old;
}

}  // namespace petal
