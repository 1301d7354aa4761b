/*
 * Refuses unusable audio arguments with a log line and hands out effect ids that are never 0.
 */
#include "audio/audio_checks.h"

#include <cmath>

#include "petal/log.h"

namespace petal::detail {

bool checkAudioFile(const char* operation, std::string_view file) {
    if (file.empty()) {
        logWarning("petal.audio", "%s: refusing an empty file name", operation);
        return false;
    }
    return true;
}

bool checkAudioVolume(const char* operation, float volume) {
    if (std::isnan(volume)) {
        logWarning("petal.audio", "%s: refusing a NaN volume", operation);
        return false;
    }
    return true;
}

unsigned nextEffectId(unsigned last) {
    // Unsigned addition wraps, so the largest value gives 1 instead of 0, while 7 gives 8.
    return last + 1 == 0 ? 1 : last + 1;
}

}  // namespace petal::detail
