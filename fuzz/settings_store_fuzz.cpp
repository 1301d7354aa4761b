// Settings loader: never crashes, names the damage of every file it refuses, and a file it
// accepts is written back in a form that loads to the same store.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "petal/settings_store.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    petal::SettingsStore store;
    store.setInt("before", 1);
    std::string reason;
    if (!store.loadFromXml(xml, &reason)) {
        if (reason.empty() || store.getInt("before") != 1 || store.entries().size() != 1) {
            std::abort();  // damage must be named and must not touch the store
        }
        return 0;
    }
    const std::string written = store.toXml();
    petal::SettingsStore again;
    if (!again.loadFromXml(written, &reason) || again.toXml() != written) {
        std::abort();
    }
    for (const auto& [key, entry] : store.entries()) {
        const float a = store.getFloat(key);
        const float b = again.getFloat(key);
        if (store.getInt(key) != again.getInt(key) || store.getBool(key) != again.getBool(key) ||
            std::memcmp(&a, &b, sizeof a) != 0) {
            std::abort();
        }
    }
    return 0;
}
