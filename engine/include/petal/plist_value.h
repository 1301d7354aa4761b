// petal/plist_value.h - the value tree a property list reads into.
//
// A value is null, a boolean, an integer (64-bit), a real (double), a string, data (raw bytes),
// a date (kept as its text) or a container: an array of values, or a dictionary from string keys
// to values. Dictionaries keep their entries sorted by key, one entry per key.
//
// Reading never fails: asking a value for something it does not hold gives a sensible
// conversion or an empty result, and looking up a missing key or index gives a shared null value.
// Numbers stored as strings (as particle files often do) convert: asFloat of "0.5" is 0.5.
//
// Plain value type: copying copies the whole tree. Nothing here logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace petal {

enum class PlistType { Null, Boolean, Integer, Real, String, Data, Date, Array, Dictionary };

/// "null", "boolean", "integer", "real", "string", "data", "date", "array" or "dictionary".
const char* plistTypeName(PlistType type);

struct PlistEntry;

class PlistValue {
  public:
    /// A null value.
    PlistValue();
    ~PlistValue();
    PlistValue(const PlistValue& other);
    PlistValue(PlistValue&& other) noexcept;
    PlistValue& operator=(const PlistValue& other);
    PlistValue& operator=(PlistValue&& other) noexcept;

    // -- making values --

    static PlistValue makeBoolean(bool value);
    static PlistValue makeInteger(int64_t value);
    static PlistValue makeReal(double value);
    static PlistValue makeString(std::string text);
    /// Raw bytes (the decoded content of a <data> element).
    static PlistValue makeData(std::string bytes);
    /// A date, kept as its text ("2024-05-01T12:00:00Z").
    static PlistValue makeDate(std::string text);
    static PlistValue makeArray();
    /// An array holding `items`.
    static PlistValue makeArrayFromItems(std::vector<PlistValue> items);
    static PlistValue makeDictionary();
    /// A dictionary of `entries` in any order; of entries with the same key the last one wins.
    static PlistValue makeDictionaryFromEntries(std::vector<PlistEntry> entries);

    /// Appends to an array. False (value unchanged) when this is not an array.
    bool append(PlistValue value);
    /// Sets `key` in a dictionary, replacing an entry with the same key. False when this is
    /// not a dictionary.
    bool set(std::string key, PlistValue value);

    // -- kind --

    PlistType type() const { return type_; }
    bool isNull() const { return type_ == PlistType::Null; }
    bool isArray() const { return type_ == PlistType::Array; }
    bool isDictionary() const { return type_ == PlistType::Dictionary; }
    /// True for Boolean, Integer and Real.
    bool isNumber() const;

    // -- scalar reads with conversions --

    /// String, date: the text. Data: the bytes. Integer: decimal. Real: shortest text that reads
    /// back the same ("0.5", "nan", "inf"). Boolean: "true"/"false". Others: "".
    std::string asString() const;
    /// Integer: the value. Real: truncated toward zero, clamped; NaN gives 0. Boolean: 0/1.
    /// String: its leading number as with atoi/atof ("12" -> 12, "3.7" -> 3, "x" -> 0). Else 0.
    int64_t asInt64() const;
    /// asInt64 clamped to the int range.
    int asInt() const;
    /// Real: the value. Integer, Boolean: converted. String: leading number as with atof
    /// (" 0.5" -> 0.5, "1e3" -> 1000, "x" -> 0). Else 0.
    double asDouble() const;
    /// asDouble narrowed to float.
    float asFloat() const;
    /// Boolean: the value. Number: non-zero (NaN: false). String: "true"/"yes" (any case) or a
    /// non-zero leading number. Else false.
    bool asBool() const;

    // -- containers --

    /// Number of array items or dictionary entries; 0 for anything else.
    size_t size() const;
    /// Array item `index`, or the shared null value when out of range or not an array.
    const PlistValue& atIndex(size_t index) const;
    /// Dictionary value under `key`, or the shared null value when absent or not a dictionary.
    const PlistValue& atKey(std::string_view key) const;
    /// Dictionary value under `key`, or null (the pointer) when absent. Valid until the
    /// dictionary changes.
    const PlistValue* findKey(std::string_view key) const;
    /// Array items (empty unless an array).
    const std::vector<PlistValue>& items() const { return items_; }
    /// Dictionary entries sorted by key (empty unless a dictionary).
    const std::vector<PlistEntry>& entries() const { return entries_; }

    /// Deep equality: same type and same content (reals compare with ==, so NaN != NaN).
    bool operator==(const PlistValue& other) const;

  private:
    PlistType type_ = PlistType::Null;
    bool boolean_ = false;
    int64_t integer_ = 0;
    double real_ = 0.0;
    std::string text_;  // string, data bytes or date text
    std::vector<PlistValue> items_;
    std::vector<PlistEntry> entries_;
};

/// One dictionary entry.
struct PlistEntry {
    std::string key;
    PlistValue value;
};

}  // namespace petal
