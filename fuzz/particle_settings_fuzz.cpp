// Particle property lists into particle settings: never crashes, and whatever it accepts a
// particle system can run (a bounded pool, finite numbers).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "petal/particle_settings.h"
#include "petal/property_list.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const petal::PlistReadResult read = petal::parsePropertyList(xml);
    if (!read.ok()) {
        return 0;
    }
    const std::optional<petal::ParticleSettings> settings =
        petal::particleSettingsFromPlist(read.root, "fuzz.plist");
    if (!settings) {
        if (read.root.isDictionary()) {
            std::abort();  // every dictionary gives settings, over the defaults
        }
        return 0;
    }
    if (settings->maxParticles < 0 || settings->maxParticles > petal::kMaxParticleCount) {
        std::abort();
    }
    const float rate = settings->emissionRate();
    if (std::isnan(rate) || rate < 0.0f) {
        std::abort();
    }
    return 0;
}
