// Argument checks every audio engine applies, with their log lines.
#pragma once

#include <string_view>

namespace petal::detail {

/// False, with a log line naming `operation`, for an empty file name.
bool checkAudioFile(const char* operation, std::string_view file);

/// False, with a log line naming `operation`, for a NaN volume.
bool checkAudioVolume(const char* operation, float volume);

/// The id after `last`, skipping 0 when the counter wraps.
unsigned nextEffectId(unsigned last);

}  // namespace petal::detail
