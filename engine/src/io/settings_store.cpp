#include "petal/settings_store.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "io/file_read.h"
#include "io/path_rules.h"
#include "io/settings_xml.h"
#include "petal/atomic_write.h"
#include "petal/file_utils.h"
#include "petal/log.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.settings";

std::string quoted(std::string_view key) {
    return "'" + std::string(key) + "'";
}

// Moves `path` to the first free "<path>.damaged-<n>" without ever replacing a file: link()
// fails when the name is taken, so the check and the move are one step.
std::string setAside(const std::string& path) {
    for (int n = 1; n < 100000; ++n) {
        const std::string aside = path + ".damaged-" + std::to_string(n);
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        // File systems without hard links: fall back to a checked rename.
        if (::access(aside.c_str(), F_OK) != 0 && errno == ENOENT &&
            ::rename(path.c_str(), aside.c_str()) == 0) {
            return aside;
        }
        return {};
    }
    return {};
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
    static bool first = true;
    if (first) {
        first = false;
        if (!FileUtils::shared().writablePath().empty()) {
            store.open(kDefaultFileName);
        }
    }
    return store;
}

SettingsLoad SettingsStore::open(std::string_view fileName) {
    entries_.clear();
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
    path_ = directory + std::string(fileName);
    removeStaleTemporaries(path_);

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
        return SettingsLoad::Unreadable;
    }
    if (detail::parseSettingsXml(text, entries_, reason)) {
        writable_ = true;
        return SettingsLoad::Loaded;
    }
    entries_.clear();
    const std::string aside = setAside(path_);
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

bool SettingsStore::getBool(std::string_view key) const {
    const auto found = entries_.find(key);
    return found != entries_.end() && found->second.type == SettingType::Bool &&
           found->second.boolValue;
}

int SettingsStore::getInt(std::string_view key) const {
    const auto found = entries_.find(key);
    return found != entries_.end() && found->second.type == SettingType::Int
               ? found->second.intValue
               : 0;
}

float SettingsStore::getFloat(std::string_view key) const {
    const auto found = entries_.find(key);
    return found != entries_.end() && found->second.type == SettingType::Float
               ? found->second.floatValue
               : 0.0f;
}

bool SettingsStore::hasKey(std::string_view key) const {
    return entries_.contains(key);
}

bool SettingsStore::store(std::string_view key, Entry entry) {
    if (!detail::isStorableKey(key)) {
        logWarning(kTag, "refusing key %s: keys must be non-empty UTF-8 without control characters",
                   quoted(key).c_str());
        return false;
    }
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        entries_.emplace(std::string(key), entry);
    } else {
        found->second = entry;
    }
    if (observer_) {
        observer_(SettingChange{std::string(key), entry.type, entry.text});
    }
    return true;
}

bool SettingsStore::setBool(std::string_view key, bool value) {
    return store(
        key, Entry{.type = SettingType::Bool, .boolValue = value, .text = detail::boolText(value)});
}

bool SettingsStore::setInt(std::string_view key, int value) {
    return store(
        key, Entry{.type = SettingType::Int, .intValue = value, .text = detail::intText(value)});
}

bool SettingsStore::setFloat(std::string_view key, float value) {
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
    if (path_.empty()) {
        logWarning(kTag, "cannot flush settings: no file is open");
        return false;
    }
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

std::string SettingsStore::toXml() const {
    return detail::formatSettingsXml(entries_);
}

bool SettingsStore::loadFromXml(std::string_view xml, std::string* reason) {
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

SettingsStore::ChangeObserver SettingsStore::setChangeObserver(ChangeObserver observer) {
    ChangeObserver old = std::move(observer_);
    observer_ = std::move(observer);
    return old;
}

}  // namespace petal
