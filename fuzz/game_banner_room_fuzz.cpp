// ScaleMyView's reading of the host's text: never crashes, and every scale it takes leaves a
// usable scene (1 % to 100 % of the height, never mirrored, never past the window).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/HostCallbacks.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    if (size == 0) {
        return 0;
    }
    const bool bannerAtBottom = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::optional<BannerRoom> room = bannerRoomForText(text, bannerAtBottom);
    if (room && (room->scalePixels < 1.0f || room->scalePixels > 100.0f ||
                 !(room->scale >= 0.0199f && room->scale <= 1.0101f))) {
        std::abort();
    }
    return 0;
}
