/*
 * Turns the host's calls into changes of the running scene and the settings store, message boxes
 * and log lines. hostCallbacks maps each name to a small adapter that runs the matching function.
 * ScaleMyView passes its text through bannerRoomForText, which reads it with leadingInteger and
 * checks the range, so a bad text changes nothing but the log. Stored values are flushed at once.
 */
#include "host/HostCallbacks.h"

#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "petal/actions_interval.h"
#include "petal/director.h"
#include "petal/log.h"
#include "petal/message_box.h"
#include "petal/scene.h"
#include "petal/settings_store.h"
#include "state/SharedState.h"
#include "state/StoredKeys.h"

namespace {

constexpr float kScaleSeconds = 0.5f;
constexpr size_t kLoggedTextLength = 80;
constexpr int kFewestPercent = 1;
constexpr int kMostPercent = 100;

// The integer C's atoi reads from `text`, saturated to the int range; nothing when no digit
// follows the leading blanks and sign.
std::optional<int> leadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size() || text[i] < '0' || text[i] > '9') {
        return std::nullopt;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stopping at INT_MAX + 1 keeps a long run of digits from overflowing and still lets
        // -2147483648 come out exact; the clamp below brings +2147483648 down to 2147483647.
        value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Outside text made safe for one log line: printable ASCII only, shortened.
std::string loggable(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, kLoggedTextLength)) {
        shown += (c >= ' ' && c <= '~') ? c : '?';
    }
    if (text.size() > kLoggedTextLength) {
        shown += "...";
    }
    return shown;
}

void storeFlag(const char* key, bool value) {
    petal::SettingsStore& store = petal::SettingsStore::shared();
    store.setBool(key, value);
    store.flush();
}

}  // namespace

std::optional<BannerRoom> bannerRoomForText(std::string_view text, bool bannerAtBottom) {
    const std::optional<int> n = leadingInteger(text);
    if (!n) {
        petal::logWarning("ScaleMyView", "ignoring banner room \"%s\": it holds no number",
                          loggable(text).c_str());
        return std::nullopt;
    }
    // Outside this share the scene is squeezed to nothing, mirrored or blown up past the window.
    const long long percent = static_cast<long long>(*n) + 1;
    // n may be INT_MAX, so its + 1 was done in long long. Numbers 0 to 99 pass, as 1 to 100 per
    // cent.
    if (percent < kFewestPercent || percent > kMostPercent) {
        petal::logWarning("ScaleMyView",
                          "ignoring banner room \"%s\": %lld %% of the height is outside %d..%d",
                          loggable(text).c_str(), percent, kFewestPercent, kMostPercent);
        return std::nullopt;
    }
    BannerRoom room;
    room.scalePixels = static_cast<float>(percent);
    const float share = room.scalePixels / 100.0f;
    // Both arms give the same size: the text "89" makes 90 per cent, a share of 0.9 and a scale of
    // about 0.91. The banner's side matters only for the anchor ScaleMyView sets.
    room.scale = bannerAtBottom ? static_cast<float>(static_cast<double>(share) + 0.01)
                                : static_cast<float>(std::fabs(-static_cast<double>(share) - 0.01));
    return room;
}

void ScaleMyView(std::string_view text) {
    petal::SettingsStore& store = petal::SettingsStore::shared();
    const bool bannerAtBottom = store.getBool(StoredKey::kAdGravityBottom);
    const std::optional<BannerRoom> room = bannerRoomForText(text, bannerAtBottom);
    if (!room) {
        return;
    }
    // Set before the scene is looked up, so the new share is kept even when no scene is running.
    ScalePixels = room->scalePixels;
    const float s = room->scale;

    petal::Scene* scene = petal::Director::shared().runningScene();
    if (scene == nullptr) {
        petal::logWarning("ScaleMyView", "no running scene to scale");
        return;
    }
    // The anchor is set ahead of the comparison, so a change of banner side takes effect even when
    // the scale is already right.
    scene->setAnchorPoint(bannerAtBottom ? petal::Vec2{0.5f, 1.0f} : petal::Vec2{0.5f, 0.0f});
    if (s == scene->scaleY()) {
        return;
    }
    scene->runAction(petal::ScaleTo::createXY(kScaleSeconds, 1.0f, s));
    // Stores the scale being aimed at, while the action has still to reach it.
    store.setFloat(StoredKey::kScaleRatio, s);
    store.flush();
}

void isAdColonyAdAvailable() {
    petal::showMessageBox("AdColony ad Available", "AdColony ad Available");
    storeFlag(StoredKey::kIsAdColonyAdAvailable, true);
}

void AdColonyVideoShown() {
    petal::showMessageBox("AdColony Video Compelte", "AdColony Video Compelte");
    storeFlag(StoredKey::kIsAdColonyAdAvailable, false);
}

void saveShareCallback() {
    petal::logInfo("saveShareCallback", "Sharing Done");
}

std::span<const HostCallbackEntry> hostCallbacks() {
    // Static, so the returned span stays valid after the call; the lambdas capture nothing and so
    // convert to plain function pointers.
    static constexpr HostCallbackEntry kCallbacks[] = {
        {"ScaleMyView",
         [](const std::vector<std::string>& args) {
             ScaleMyView(args.empty() ? std::string_view() : std::string_view(args[0]));
         }},
        {"isAdColonyAdAvailable", [](const std::vector<std::string>&) { isAdColonyAdAvailable(); }},
        {"AdColonyVideoShown", [](const std::vector<std::string>&) { AdColonyVideoShown(); }},
        {"saveShareCallback", [](const std::vector<std::string>&) { saveShareCallback(); }},
    };
    return kCallbacks;
}
