/*
 * Reads and writes settings through the static methods of a Java preferences class. hostHasMethods
 * decides once whether that class offers the full set of methods. A Java get cannot say that a key
 * is absent, so reads go through stored(), which asks up to twice with different defaults and
 * infers the answer. The typed getters and storedType share those probes; writes go through put(),
 * and flush() calls the host's apply.
 */
#include "petal/runner/jni_settings_backend.h"

#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "jni/jni_static_methods.h"
#include "petal/log.h"
#include "petal/runner/jni_host_bridge.h"
#include "petal/settings_store.h"

namespace petal {
namespace {

using detail::JniReturn;

constexpr const char* kTag = "petal.settings";

// Positions in kMethods.
enum HostPreferenceMethod : size_t {
    // Besides indexing kMethods, the first three values index kReturns in ask(), so the three gets
    // must stay in front and in this order.
    kGetBoolean,
    kGetInt,
    kGetFloat,
    kContains,
    kPutBoolean,
    kPutInt,
    kPutFloat,
    kApply,
};

constexpr detail::JniMethodSpec kMethods[] = {
    {"getBoolean", "(Ljava/lang/String;Z)Z"}, {"getInt", "(Ljava/lang/String;I)I"},
    {"getFloat", "(Ljava/lang/String;F)F"},   {"contains", "(Ljava/lang/String;)Z"},
    {"putBoolean", "(Ljava/lang/String;Z)V"}, {"putInt", "(Ljava/lang/String;I)V"},
    {"putFloat", "(Ljava/lang/String;F)V"},   {"apply", "()V"},
};

detail::JniStaticMethods& hostPreferences() {
    static detail::JniStaticMethods methods(JniSettingsBackend::kClassName, kMethods, kTag,
                                            "settings are kept in the file instead");
    return methods;
}

// The answer of the get `method` for `key` with the default `fallback`; nullopt when the host
// threw.
std::optional<jvalue> ask(HostPreferenceMethod method, std::string_view key, jvalue fallback) {
    constexpr JniReturn kReturns[] = {JniReturn::Boolean, JniReturn::Int, JniReturn::Float};
    return hostPreferences().call(method, kReturns[method], key, std::span(&fallback, 1));
}

// The value a get finds. A host answers the default for an absent key or one of another type, so
// an answer equal to the first default is asked again with the second: a stored value answers
// the same both times.
template <typename T>
struct Probe {
    HostPreferenceMethod method;
    // Picks the union field that carries both the default and the answer, so one template serves
    // the three types.
    T jvalue::*member;
    // Must differ from `second`, or an absent key could not be told from a stored one.
    T first;
    T second;
};

// Floats compare by their bits, so that a stored -0.0 or NaN reads back as it is.
template <typename T>
bool same(T a, T b) {
    // With == a stored -0.0 would equal the default 0.0f, and a NaN would not equal itself. By
    // bits -0.0 (0x80000000) differs from 0.0f (0), so the first ask already returns it.
    if constexpr (std::is_same_v<T, jfloat>) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    } else {
        return a == b;
    }
}

// What a probe found: the value, none (absent or another type), or a failure (the host threw).
template <typename T>
struct Found {
    std::optional<T> value;
    bool failed = false;
};

// For an int the defaults are 0 and 1. A stored 7 answers 7 and is returned after one ask. A
// stored 0 answers 0 twice, which shows it is real. An absent key answers 0 and then 1, so nothing
// was found. A throw in either ask ends the probe as failed.
template <typename T>
Found<T> stored(const Probe<T>& probe, std::string_view key) {
    jvalue fallback{};
    fallback.*probe.member = probe.first;
    const std::optional<jvalue> first = ask(probe.method, key, fallback);
    if (!first) {
        return {.value = std::nullopt, .failed = true};
    }
    if (!same((*first).*probe.member, probe.first)) {
        return {.value = (*first).*probe.member, .failed = false};
    }
    fallback.*probe.member = probe.second;
    const std::optional<jvalue> second = ask(probe.method, key, fallback);
    if (!second) {
        return {.value = std::nullopt, .failed = true};
    }
    return same((*second).*probe.member, probe.first)
               ? Found<T>{.value = probe.first, .failed = false}
               : Found<T>{};
}

constexpr Probe<jboolean> kBoolProbe{kGetBoolean, &jvalue::z, JNI_FALSE, JNI_TRUE};
constexpr Probe<jint> kIntProbe{kGetInt, &jvalue::i, 0, 1};
constexpr Probe<jfloat> kFloatProbe{kGetFloat, &jvalue::f, 0.0f, 1.0f};

bool put(HostPreferenceMethod method, std::string_view key, jvalue value) {
    return hostPreferences().call(method, JniReturn::Void, key, std::span(&value, 1)).has_value();
}

}  // namespace

JniSettingsBackend& JniSettingsBackend::instance() {
    static JniSettingsBackend backend;
    return backend;
}

// The first call settles the answer for this object, a missing environment included, so the VM has
// to be set before it.
bool JniSettingsBackend::hostHasMethods() {
    if (lookup_ != Lookup::Unknown) {
        return lookup_ == Lookup::Complete;
    }
    JNIEnv* env = JniHostBridge::envForCurrentThread();
    if (env == nullptr) {
        lookup_ = Lookup::Incomplete;
        logWarning(kTag, "no Java VM for the host's preferences: settings are kept in the file");
        return false;
    }
    detail::JniStaticMethods& methods = hostPreferences();
    const std::vector<size_t> missing = methods.findAllQuietly(env);
    if (missing.empty()) {
        lookup_ = Lookup::Complete;
        return true;
    }
    lookup_ = Lookup::Incomplete;
    std::string lacks;
    // Without the class its methods are missing too, so the class alone is named.
    if (methods.javaClass() == nullptr) {
        lacks = std::string("class ") + kClassName;
    } else {
        for (const size_t index : missing) {
            lacks += (lacks.empty() ? "" : ", ") + methods.describe(index);
        }
    }
    logWarning(kTag, "the host has no %s: settings are kept in the file %s instead", lacks.c_str(),
               SettingsStore::kDefaultFileName);
    return false;
}

// `found` must not be null. It is set to false both for an absent key and for a host that threw;
// the result is then false as well.
bool JniSettingsBackend::getBool(std::string_view key, bool* found) {
    const std::optional<jboolean> value = stored(kBoolProbe, key).value;
    *found = value.has_value();
    return value.value_or(JNI_FALSE) == JNI_TRUE;
}

int JniSettingsBackend::getInt(std::string_view key, bool* found) {
    const std::optional<jint> value = stored(kIntProbe, key).value;
    *found = value.has_value();
    return value.value_or(0);
}

float JniSettingsBackend::getFloat(std::string_view key, bool* found) {
    const std::optional<jfloat> value = stored(kFloatProbe, key).value;
    *found = value.has_value();
    return value.value_or(0.0f);
}

// contains comes first, because three probes without a value mean another type only when the key
// exists: a stored string passes contains, matches no probe and ends as Other. A key of that kind
// costs seven host calls, one for contains and two for each probe.
std::optional<SettingType> JniSettingsBackend::storedType(std::string_view key) {
    const std::optional<jvalue> contains =
        hostPreferences().call(kContains, JniReturn::Boolean, key);
    if (!contains || contains->z != JNI_TRUE) {
        return std::nullopt;
    }
    // A host that throws tells nothing of the type: then the key counts as absent, so that no
    // wrong-type warning follows the logged exception.
    const Found<jboolean> asBool = stored(kBoolProbe, key);
    if (asBool.failed || asBool.value) {
        return asBool.failed ? std::nullopt : std::optional(SettingType::Bool);
    }
    const Found<jint> asInt = stored(kIntProbe, key);
    if (asInt.failed || asInt.value) {
        return asInt.failed ? std::nullopt : std::optional(SettingType::Int);
    }
    const Found<jfloat> asFloat = stored(kFloatProbe, key);
    if (asFloat.failed || asFloat.value) {
        return asFloat.failed ? std::nullopt : std::optional(SettingType::Float);
    }
    return SettingType::Other;
}

bool JniSettingsBackend::setBool(std::string_view key, bool value) {
    // The cast is needed: the conditional gives an int, which braces do not narrow to jboolean.
    return put(kPutBoolean, key, jvalue{.z = static_cast<jboolean>(value ? JNI_TRUE : JNI_FALSE)});
}

bool JniSettingsBackend::setInt(std::string_view key, int value) {
    return put(kPutInt, key, jvalue{.i = value});
}

bool JniSettingsBackend::setFloat(std::string_view key, float value) {
    return put(kPutFloat, key, jvalue{.f = value});
}

bool JniSettingsBackend::flush() {
    return hostPreferences().call(kApply, JniReturn::Void, std::nullopt).has_value();
}

}  // namespace petal
