// runner_host.h - the host application as the runners simulate it.
//
// Built on petal::SimulatedHost: every host method exists except the ones named missing, and
// every call is recorded. On top of that it behaves the way the game's phone host does where it
// matters on a desktop:
//   - getInstance (the game handing over the back key) on the splash or home screen asks the
//     runner to finish the app, as the host activity would; elsewhere it is only recorded;
//   - sendScreen records the analytics screen name;
//   - SaveImageAndroidJNI(name) copies that picture of the writable directory into the shared
//     picture directory under a new name (never over an existing file), and, when asked to,
//     says where in a message box (the desktop, where no share sheet shows it) and plays
//     saveShareCallback once the current frame has ended, as a share sheet would;
//   - the host's callbacks into the game (ScaleMyView, isAdColonyAdAvailable,
//     AdColonyVideoShown, saveShareCallback) can be played by name.
// The name handed to SaveImageAndroidJNI must be a bare file name ending in ".png"; anything
// else is refused with a Warning, so a caller cannot make the host read or write other files.
// Message boxes are shown by the session (in the log), not here.
//
// Not thread-safe; everything runs on the director's thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "petal/doubles/simulated_host.h"

namespace runner {

/// One host callback into the game.
struct HostCallbackInfo {
    const char* name;
    bool takesArgument;
};

/// How the host behaves. A default-built value: language "en", every method present, no
/// shared-picture directory (sharing is refused), no automatic share callback.
struct RunnerHostDesc {
    std::string languageCode = "en";
    std::vector<std::string> missingMethods{};
    /// Where shared pictures are copied; created when needed.
    std::string sharedPictureDirectory{};
    /// Name copies "nailart-<date>-<time>.png" (desktop) rather than after the shared file.
    bool stampSharedNames = false;
    /// Play saveShareCallback after each successful share, once the frame has ended.
    bool playShareCallback = false;
    /// Show a message box (petal::showMessageBox) naming the copy after each successful share.
    bool announceShares = false;
};

class RunnerHost {
  public:
    /// Sees each shared picture: the file handed over and the copy made.
    using SharedObserver = std::function<void(const std::string& source, const std::string& copy)>;

    explicit RunnerHost(const RunnerHostDesc& desc);
    RunnerHost(const RunnerHost&) = delete;
    RunnerHost& operator=(const RunnerHost&) = delete;

    /// The bridge to install as petal::HostBridge::shared().
    petal::SimulatedHost& bridge() { return host_; }

    /// The host callbacks into the game, in a fixed order.
    static const std::vector<HostCallbackInfo>& callbacks();
    /// The callback named `name`, or null.
    static const HostCallbackInfo* findCallback(std::string_view name);
    /// Plays callback `name` with `args`; false (logged) when there is no such callback.
    bool playCallback(std::string_view name, const std::vector<std::string>& args = {});
    /// Sees each callback played, by playCallback or by the host itself (a share's callback).
    using CallbackObserver =
        std::function<void(std::string_view name, const std::vector<std::string>& args)>;
    /// Installs `observer` (empty: none).
    void setCallbackObserver(CallbackObserver observer) { callbackObserver_ = std::move(observer); }

    /// True once the game handed over the back key on the splash or home screen.
    bool finishRequested() const { return finishRequested_; }
    /// The screen the finish was asked on ("SplashActivity", "HomeScreen").
    const std::string& finishedOn() const { return finishedOn_; }
    /// Forgets the finish request (the app was launched again).
    void clearFinishRequest();

    /// Analytics screen names sent so far, oldest first.
    const std::vector<std::string>& analyticsScreens() const { return analyticsScreens_; }
    /// Full paths of the shared pictures copied so far.
    const std::vector<std::string>& sharedPictures() const { return sharedPictures_; }
    /// Installs `observer` (empty: none).
    void setSharedObserver(SharedObserver observer) { sharedObserver_ = std::move(observer); }

    /// Runs what the host deferred to the end of a frame (share-done callbacks).
    void afterFrame();

  private:
    bool onGetInstance();
    void onShare(const petal::HostCall& call);
    std::string copyDestination(const std::string& sharedName) const;

    RunnerHostDesc desc_;
    petal::SimulatedHost host_;
    bool finishRequested_ = false;
    std::string finishedOn_;
    std::vector<std::string> analyticsScreens_;
    std::vector<std::string> sharedPictures_;
    SharedObserver sharedObserver_;
    CallbackObserver callbackObserver_;
    int pendingShareCallbacks_ = 0;
};

}  // namespace runner
