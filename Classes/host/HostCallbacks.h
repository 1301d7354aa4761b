// HostCallbacks.h - what the game does when its host application calls back.
//
// On a phone these run from the native methods of the host's JNI bridge class (NativeBridge);
// in the runners and tests a simulated host plays them by name from hostCallbacks(). All of them
// must run on the engine's rendering thread: they touch the running scene and the store.
//
// | Callback                   | Effect                                                        |
// |----------------------------|---------------------------------------------------------------|
// | ScaleMyView(text)          | squeezes the running scene vertically to the banner's room    |
// | isAdColonyAdAvailable()    | message box "AdColony ad Available"; stores the flag true     |
// | AdColonyVideoShown()       | message box "AdColony Video Compelte"; stores the flag false  |
// | saveShareCallback()        | Info line "Sharing Done"                                      |
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Banner-room scaling. `text` is the share of the screen height, in per cent minus one, that the
/// host's banner leaves free, read by C atoi rules (leading blanks, a sign, leading digits; an
/// int range overflow saturates). With n read: ScalePixels = n + 1 and
/// s = ScalePixels / 100 + 0.01 (banner at the bottom: anchor (0.5, 1), top edge fixed) or
/// |-(ScalePixels / 100) - 0.01| (banner at the top: anchor (0.5, 0)), by the stored
/// "Ad_Gravity_Bottom". When s differs from the running scene's vertical scale, a 0.5 s scale
/// to (1, s) runs on it and "Scale_Ratio" = s is stored and flushed. A text that holds no number,
/// or whose share n + 1 lies outside 1..100 per cent, is ignored (Warning under "ScaleMyView"
/// with the text); nothing happens without a scene.
void ScaleMyView(std::string_view text);

/// What ScaleMyView takes from `text`: ScalePixels and the vertical scale s, or nothing (with the
/// Warning) for a text it ignores. s lies in 0.02..1.01 for every text.
struct BannerRoom {
    float scalePixels = 100.0f;
    float scale = 1.0f;
};
std::optional<BannerRoom> bannerRoomForText(std::string_view text, bool bannerAtBottom);
/// The host has a video advertisement ready.
void isAdColonyAdAvailable();
/// The host has shown its video advertisement.
void AdColonyVideoShown();
/// The host's share sheet has finished.
void saveShareCallback();

/// A callback above under the name the host calls it by, taking the host's string arguments.
struct HostCallbackEntry {
    std::string_view name;
    void (*play)(const std::vector<std::string>& args);
};

/// The four callbacks above, for a host that plays them by name (ScaleMyView takes one argument;
/// a missing one counts as empty text; the others ignore their arguments).
std::span<const HostCallbackEntry> hostCallbacks();
