// petal/settings_store.h - typed key/value settings kept in one XML file of the writable directory,
// or in a host's own preferences through a backend.
//
// Keys hold a bool, an int or a float. A key that was never set reads as false, 0 or 0.0f; a
// set of a key stored with another type replaces it. A read of a key stored with another type
// also gives the default, and logs one Warning line under "petal.settings" naming the key, the
// type it is stored as and the type asked for (once per key and type asked, until the next
// `open` or `setBackend`). Changes live in memory until `flush()`, which writes the whole store
// atomically (petal/atomic_write.h), so a process killed during a flush leaves the old or the
// new file, never a broken one.
//
// File form: the XML of an Android host's shared-preferences file, so a host can share it:
//     <?xml version='1.0' encoding='utf-8' standalone='yes' ?>
//     <map>
//         <boolean name="IsLocalAppLanguage" value="true" />
//         <int name="MyLanguageCode" value="4" />
//         <float name="Scale_Ratio" value="0.91" />
//     </map>
// Floats are written in the shortest form that reads back to the same float. Entries a host may
// add that this store does not type (<string>, <long>, <set>, and <null> for a string put as
// null) are kept and written back byte for byte as they were; reading them as bool/int/float
// gives the default.
//
// Loading: a missing file is an empty store. A damaged file (not XML, another root element, text
// inside <map>, or larger than kMaxFileBytes, which is not read) is renamed aside to
// "<name>.damaged-<n>" (n one past the highest there; never overwritten), reported by a Warning
// line under "petal.settings" naming the file and the reason, and the store starts empty. A
// well-formed file with bad entries (an unknown element, a missing name, bad value text, a key
// given again) is salvaged: every good entry is kept (of a key given twice, the first), each
// dropped one is logged, and a copy of the original is kept as "<name>.damaged-<n>" too. So is a
// file cut short (its text ends inside an entry, or before </map>): every whole entry before the
// cut is kept, the cut one is dropped, and the log says where the file ends. A file that is not a
// regular file (a named pipe, a directory, a device such as /dev/zero behind a symlink) is never
// waited on or read: it is Unreadable, named by its kind in the log line. Only the newest three
// set-aside copies are kept. Each `open` reads the file anew, so a start opens
// once: the shared store does not open itself.
//
// Backend: with a SettingsBackend installed (petal/settings_backend.h), gets, sets, storedType,
// hasKey and flush go to it instead of the entries and the file; the key checks, the wrong-type
// warnings and the change observer stay here, in front of either. `open`, `entries`, `toXml` and
// `loadFromXml` always act on the entries and the file.
//
// Keys must be non-empty valid UTF-8 without control characters; quotes, ampersands and any
// non-ASCII text round-trip. Not thread-safe: use from the director's thread.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace petal {

class SettingsBackend;

/// Type of a stored entry. `Other` is a host's entry kept as written (string, long, set, null).
enum class SettingType { Bool, Int, Float, Other };

/// "bool", "int", "float" or "other".
const char* settingTypeName(SettingType type);

/// One accepted set, as the observer sees it: `value` is the text the file will hold.
struct SettingChange {
    std::string key;
    SettingType type = SettingType::Bool;
    std::string value;
};

/// What `open` found.
enum class SettingsLoad {
    Loaded,      ///< the file was read
    Missing,     ///< no file yet: empty store
    Damaged,     ///< file set aside as "<name>.damaged-<n>": empty store
    Salvaged,    ///< bad entries dropped, the good ones kept; the original copied aside
    Unreadable,  ///< file exists but cannot be read: empty store, and flush will not replace it
    Refused,     ///< bad file name or no writable directory: empty store without a file
};

class SettingsStore {
  public:
    /// File name used by the shared store.
    static constexpr const char* kDefaultFileName = "UserDefault.xml";
    /// Largest settings file read; a larger one is set aside unread.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    /// Receives every accepted set.
    using ChangeObserver = std::function<void(const SettingChange& change)>;

    /// The process-wide store, empty and without a file until `open` (which a runner calls once
    /// it has set FileUtils' writable directory).
    static SettingsStore& shared();

    /// An empty store with no file: gets and sets work, flush fails until `open` names one.
    SettingsStore() = default;

    /// Replaces the contents with those of `fileName` (a bare name) in FileUtils::shared()'s
    /// writable directory, and keeps that file for flush. See the file comment for damage.
    SettingsLoad open(std::string_view fileName = kDefaultFileName);
    /// Full path of the file, empty when none.
    const std::string& path() const { return path_; }

    /// Stored value, or false / 0 / 0.0f when absent, of another type (logged once, see the
    /// file comment) or a bad key.
    bool getBool(std::string_view key) const;
    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    /// The type `key` is stored with; nullopt when absent or a bad key.
    std::optional<SettingType> storedType(std::string_view key) const;
    /// True when `key` is stored (any type).
    bool hasKey(std::string_view key) const;

    /// Stores a value (replacing any type). False, with a log line, for a bad key or a
    /// non-finite float; the store is then unchanged.
    bool setBool(std::string_view key, bool value);
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);

    /// Writes the whole store atomically to the file chosen by `open` (through FileUtils, whose
    /// write observer sees it). False, with a log line, when there is no file, the file could not
    /// be read at open, or the write fails; the contents stay in memory either way. With a
    /// backend: the backend's flush.
    bool flush();

    /// Installs `backend` (not owned: it must outlive its installation, or be replaced first);
    /// null returns to the entries and the file, which the backend left as they were. Returns
    /// the previous one.
    SettingsBackend* setBackend(SettingsBackend* backend);
    /// The installed backend, or null for the file store.
    SettingsBackend* backend() const { return backend_; }

    /// The file text the store would write now.
    std::string toXml() const;
    /// Replaces the contents with those of `xml` when it is a sound settings file; otherwise
    /// leaves the store unchanged, puts the reason in `reason` (if given) and returns false.
    bool loadFromXml(std::string_view xml, std::string* reason = nullptr);

    /// Installs `observer` (empty: none). Returns the previous one.
    ChangeObserver setChangeObserver(ChangeObserver observer);

    /// One stored entry; `text` is the value as written in the file (`Other`: the element).
    struct Entry {
        SettingType type = SettingType::Bool;
        bool boolValue = false;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string text;
    };
    /// Every entry by key, for inspection and tracing.
    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

  private:
    bool store(std::string_view key, Entry entry);
    template <typename T>
    T read(std::string_view key, SettingType type,
           T (SettingsBackend::*fromBackend)(std::string_view, bool*), T Entry::*fromEntry) const;
    const Entry* find(std::string_view key, SettingType asked) const;
    void noteBackendMiss(std::string_view key, SettingType asked) const;
    void warnWrongType(std::string_view key, SettingType asked, std::string_view stored) const;
    SettingsLoad setAsideDamaged(const std::string& reason);

    std::map<std::string, Entry, std::less<>> entries_;
    std::string path_;
    bool writable_ = false;
    ChangeObserver observer_;
    SettingsBackend* backend_ = nullptr;
    // (key, type asked) pairs whose wrong-type read was logged.
    mutable std::set<std::pair<std::string, SettingType>> warnedReads_;
};

}  // namespace petal
