/*
 * Tracks the single shared application and passes launch, background and foreground events to its
 * hooks. The first object constructed takes the shared slot and gives it up when destroyed.
 * Launching happens once, and the background flag makes the two later events alternate, so
 * repeated system calls reach the hooks once per change.
 */
#include "petal/application.h"

#include <array>

#include "petal/file_utils.h"
#include "petal/host_bridge.h"
#include "petal/log.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.application";

Application*& sharedSlot() {
    static Application* application = nullptr;
    return application;
}

// Codes in DeviceLanguage order.
constexpr std::array<std::string_view, 13> kCodes = {"ar", "de", "en", "es", "fr", "hi", "it",
                                                     "ja", "ko", "nl", "pt", "ru", "zh"};

}  // namespace

Application::Application() {
    if (sharedSlot() != nullptr) {
        logWarning(kTag, "an application already exists; this one will not be shared or run");
        return;
    }
    sharedSlot() = this;
}

Application::~Application() {
    // An application that never got the slot must not clear it for the one that did.
    if (sharedSlot() == this) {
        sharedSlot() = nullptr;
    }
}

Application* Application::shared() {
    return sharedSlot();
}

bool Application::run() {
    if (sharedSlot() != this) {
        logWarning(kTag, "run: this is not the shared application");
        return false;
    }
    if (launched_) {
        logWarning(kTag, "run: the application has launched already");
        return false;
    }
    // Set before the hook runs, so a nested run is refused. It stays set when the hook returns
    // false, so a failed launch cannot be tried again on this object.
    launched_ = true;
    return applicationDidFinishLaunching();
}

void Application::enterBackground() {
    // Events before the launch, or a second one in a row, are ignored.
    if (!launched_ || inBackground_) {
        return;
    }
    inBackground_ = true;
    // The system may end a process in the background without a word: its files are written.
    FileUtils::shared().finishWrites();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!launched_ || !inBackground_) {
        return;
    }
    inBackground_ = false;
    applicationWillEnterForeground();
}

DeviceLanguage Application::currentLanguage() {
    return languageForCode(HostBridge::shared().languageCode());
}

DeviceLanguage Application::languageForCode(std::string_view code) {
    for (size_t i = 0; i < kCodes.size(); ++i) {
        if (kCodes[i] == code) {
            // The position is the enum value: "de" is at index 1 and gives the language with value
            // 1. Codes must match exactly, so "en-US" gives Other.
            return static_cast<DeviceLanguage>(i);
        }
    }
    return DeviceLanguage::Other;
}

}  // namespace petal
