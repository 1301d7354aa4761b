/*
 * Implements a tagged value for property-list data, where type_ decides which payload member is
 * read. The make functions build values, append and set grow containers, and the as functions
 * convert, giving zero, false or empty text where no conversion exists. Dictionary entries stay
 * sorted by key without duplicates: findKey and set need that order for their binary search, and
 * equality needs it to compare entries pairwise. Lookups through atIndex and atKey that miss
 * return one shared null value, so they can be chained without checks.
 */
#include "petal/plist_value.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "io/ascii_text.h"

namespace petal {
namespace {

// The static gives atIndex and atKey something to refer to that outlives the call.
const PlistValue& nullValue() {
    static const PlistValue value;
    return value;
}

std::string_view trimmedNumberText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r')) {
        text.remove_prefix(1);
    }
    // std::from_chars refuses a leading '+', so "+5" is cut to "5". When a second sign follows,
    // the plus stays, so that "+-5" reads as 0 and not as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

// Leading number of `text` as atof reads it in the "C" locale; 0 when there is none.
double leadingReal(std::string_view text) {
    // Made once and kept. The fixed locale makes '.' the decimal separator whatever locale the
    // program has set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    // strtod_l needs a terminating NUL, which a string_view does not promise.
    const std::string copy(trimmedNumberText(text));
    return cLocale != locale_t{} ? strtod_l(copy.c_str(), nullptr, cLocale) : 0.0;
}

int64_t clampToInt64(double value) {
    // NaN fails both comparisons below and would otherwise reach the cast, which is undefined for
    // it.
    if (std::isnan(value)) {
        return 0;
    }
    // As a double this constant rounds up to 2^63, the first value that no longer fits, hence >=
    // and not >.
    if (value >= 9223372036854775807.0) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -9223372036854775808.0) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

// Whole numbers go through from_chars to keep all 64 bits, since a double loses exactness above
// 2^53. Text that overflows or goes on with a fraction or exponent is read again as a real and
// clamped: "12abc" gives 12, "1.5e3" gives 1500, and twenty nines give the int64_t maximum.
int64_t leadingInteger(std::string_view text) {
    text = trimmedNumberText(text);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool fraction =
        end != text.data() + text.size() && (*end == '.' || *end == 'e' || *end == 'E');
    if (error == std::errc::result_out_of_range || fraction ||
        (error != std::errc() && !text.empty() && text.front() == '.')) {
        return clampToInt64(leadingReal(text));
    }
    return error == std::errc() ? value : 0;
}

// Compares an entry with a bare key, so lower_bound can search without building a PlistEntry.
bool keyLess(const PlistEntry& entry, std::string_view key) {
    return entry.key < key;
}

}  // namespace

const char* plistTypeName(PlistType type) {
    switch (type) {
        case PlistType::Null:
            return "null";
        case PlistType::Boolean:
            return "boolean";
        case PlistType::Integer:
            return "integer";
        case PlistType::Real:
            return "real";
        case PlistType::String:
            return "string";
        case PlistType::Data:
            return "data";
        case PlistType::Date:
            return "date";
        case PlistType::Array:
            return "array";
        case PlistType::Dictionary:
            return "dictionary";
    }
    // Reached only for a value outside the enumerators above. With no default label, compilers can
    // warn when a new type lacks its case.
    return "null";
}

PlistValue::PlistValue() = default;
PlistValue::~PlistValue() = default;
PlistValue::PlistValue(const PlistValue& other) = default;
PlistValue::PlistValue(PlistValue&& other) noexcept = default;
PlistValue& PlistValue::operator=(const PlistValue& other) = default;
PlistValue& PlistValue::operator=(PlistValue&& other) noexcept = default;

PlistValue PlistValue::makeBoolean(bool value) {
    PlistValue made;
    made.type_ = PlistType::Boolean;
    made.boolean_ = value;
    return made;
}

PlistValue PlistValue::makeInteger(int64_t value) {
    PlistValue made;
    made.type_ = PlistType::Integer;
    made.integer_ = value;
    return made;
}

PlistValue PlistValue::makeReal(double value) {
    PlistValue made;
    made.type_ = PlistType::Real;
    made.real_ = value;
    return made;
}

PlistValue PlistValue::makeString(std::string text) {
    PlistValue made;
    made.type_ = PlistType::String;
    made.text_ = std::move(text);
    return made;
}

PlistValue PlistValue::makeData(std::string bytes) {
    PlistValue made;
    made.type_ = PlistType::Data;
    // Data and dates share text_ with strings, so type_ alone tells the three apart.
    made.text_ = std::move(bytes);
    return made;
}

PlistValue PlistValue::makeDate(std::string text) {
    PlistValue made;
    made.type_ = PlistType::Date;
    made.text_ = std::move(text);
    return made;
}

PlistValue PlistValue::makeArray() {
    PlistValue made;
    made.type_ = PlistType::Array;
    return made;
}

PlistValue PlistValue::makeArrayFromItems(std::vector<PlistValue> items) {
    PlistValue made = makeArray();
    made.items_ = std::move(items);
    return made;
}

PlistValue PlistValue::makeDictionary() {
    PlistValue made;
    made.type_ = PlistType::Dictionary;
    return made;
}

PlistValue PlistValue::makeDictionaryFromEntries(std::vector<PlistEntry> entries) {
    PlistValue made = makeDictionary();
    // The sort has to be stable: equal keys then keep their input order and the last one given
    // wins. Entries b=1, a=2, b=3 become a=2, b=3.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PlistEntry& a, const PlistEntry& b) { return a.key < b.key; });
    // Keep the last of each run of equal keys.
    for (auto& entry : entries) {
        if (!made.entries_.empty() && made.entries_.back().key == entry.key) {
            made.entries_.back().value = std::move(entry.value);
        } else {
            made.entries_.push_back(std::move(entry));
        }
    }
    return made;
}

// Works on arrays only; a null value does not turn into one, it stays as it is and the result is
// false.
bool PlistValue::append(PlistValue value) {
    if (type_ != PlistType::Array) {
        return false;
    }
    items_.push_back(std::move(value));
    return true;
}

bool PlistValue::set(std::string key, PlistValue value) {
    if (type_ != PlistType::Dictionary) {
        return false;
    }
    // lower_bound finds either the entry with this key or the place where it belongs, so inserting
    // there keeps the order without a new sort.
    const auto place = std::lower_bound(entries_.begin(), entries_.end(), key, keyLess);
    if (place != entries_.end() && place->key == key) {
        place->value = std::move(value);
    } else {
        entries_.insert(place, PlistEntry{std::move(key), std::move(value)});
    }
    return true;
}

// Booleans count because they convert to 0 or 1. Strings do not, even when asInt64 could read a
// number from them.
bool PlistValue::isNumber() const {
    return type_ == PlistType::Boolean || type_ == PlistType::Integer || type_ == PlistType::Real;
}

std::string PlistValue::asString() const {
    switch (type_) {
        case PlistType::String:
        case PlistType::Data:
        case PlistType::Date:
            return text_;
        case PlistType::Integer:
            return std::to_string(integer_);
        case PlistType::Real: {
            // to_chars without a precision writes the shortest text that reads back as the same
            // double, in any locale. That takes fewer than 40 characters, so the result needs no
            // error check.
            char buffer[40];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, real_);
            return std::string(buffer, result.ptr);
        }
        case PlistType::Boolean:
            return boolean_ ? "true" : "false";
        default:
            return {};
    }
}

// Reals lose their fraction toward zero, so -2.7 gives -2. Data and dates give 0, although
// asString returns their text.
int64_t PlistValue::asInt64() const {
    switch (type_) {
        case PlistType::Integer:
            return integer_;
        case PlistType::Real:
            return clampToInt64(real_);
        case PlistType::Boolean:
            return boolean_ ? 1 : 0;
        case PlistType::String:
            return leadingInteger(text_);
        default:
            return 0;
    }
}

int PlistValue::asInt() const {
    const int64_t value = asInt64();
    // Clamping keeps the sign and the nearest limit where a plain cast would wrap: 3000000000
    // gives 2147483647.
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

double PlistValue::asDouble() const {
    switch (type_) {
        case PlistType::Real:
            return real_;
        case PlistType::Integer:
            // Integers beyond 2^53 may be rounded here.
            return static_cast<double>(integer_);
        case PlistType::Boolean:
            return boolean_ ? 1.0 : 0.0;
        case PlistType::String:
            return leadingReal(text_);
        default:
            return 0.0;
    }
}

float PlistValue::asFloat() const {
    return static_cast<float>(asDouble());
}

bool PlistValue::asBool() const {
    switch (type_) {
        case PlistType::Boolean:
            return boolean_;
        case PlistType::Integer:
            return integer_ != 0;
        case PlistType::Real:
            // NaN compares unequal to zero, so it needs its own test to count as false.
            return real_ != 0.0 && !std::isnan(real_);
        case PlistType::String: {
            const std::string_view text = trimmedNumberText(text_);
            // The words are tested before the number because both would read as 0. "false" and
            // "no" need no test, since they hold no number and end up false anyway.
            if (detail::equalsLowerAscii(text, "true") || detail::equalsLowerAscii(text, "yes")) {
                return true;
            }
            const double number = leadingReal(text);
            return number != 0.0 && !std::isnan(number);
        }
        default:
            return false;
    }
}

// Counts children only; a string reports 0 whatever its length.
size_t PlistValue::size() const {
    if (type_ == PlistType::Array) {
        return items_.size();
    }
    return type_ == PlistType::Dictionary ? entries_.size() : 0;
}

// The reference points into this array, so a later append may leave it dangling.
const PlistValue& PlistValue::atIndex(size_t index) const {
    return type_ == PlistType::Array && index < items_.size() ? items_[index] : nullValue();
}

// A null pointer means the key is absent, which atKey cannot tell from a key that holds a null
// value. The pointer lasts only until the dictionary changes.
const PlistValue* PlistValue::findKey(std::string_view key) const {
    if (type_ != PlistType::Dictionary) {
        return nullptr;
    }
    const auto place = std::lower_bound(entries_.begin(), entries_.end(), key, keyLess);
    return place != entries_.end() && place->key == key ? &place->value : nullptr;
}

const PlistValue& PlistValue::atKey(std::string_view key) const {
    const PlistValue* found = findKey(key);
    return found != nullptr ? *found : nullValue();
}

bool PlistValue::operator==(const PlistValue& other) const {
    // No conversion takes place, so integer 1 and real 1.0 are different.
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
        case PlistType::Null:
            return true;
        case PlistType::Boolean:
            return boolean_ == other.boolean_;
        case PlistType::Integer:
            return integer_ == other.integer_;
        case PlistType::Real:
            // NaN differs from itself, so a tree holding one is unequal even to its own copy.
            return real_ == other.real_;
        case PlistType::String:
        case PlistType::Data:
        case PlistType::Date:
            return text_ == other.text_;
        case PlistType::Array:
            return items_ == other.items_;
        case PlistType::Dictionary:
            // Both sides are sorted, so the order in which keys were set does not matter. Passing
            // both end iterators makes dictionaries of different sizes unequal.
            return std::equal(entries_.begin(), entries_.end(), other.entries_.begin(),
                              other.entries_.end(), [](const PlistEntry& a, const PlistEntry& b) {
                                  return a.key == b.key && a.value == b.value;
                              });
    }
    return false;
}

}  // namespace petal
