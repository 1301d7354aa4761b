/*
 * Answers the game's host calls and plays host callbacks back to it. The constructor connects the
 * handlers: a getInstance call may become a request to finish the app, a sendScreen call is noted,
 * and a share copies a picture out of the writable directory. A share's callback is not played
 * inside the call but counted, and afterFrame plays it, so the runner has to call that after each
 * frame. Observers are told of callbacks and of finished copies.
 */
#include "common/runner_host.h"

#include <ctime>
#include <filesystem>

#include "common/screen_name.h"
#include "host/HostCallbacks.h"
#include "petal/atomic_write.h"
#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/message_box.h"

namespace runner {
namespace {

constexpr const char* kTag = "nailart.host";
constexpr const char* kShareNoticeTitle = "Picture saved";
constexpr int kMaxNameTries = 10000;

bool isBarePngName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == ".." ||
        !name.ends_with(".png")) {
        return false;
    }
    // The cast matters where char is signed: bytes of non-ASCII names would be negative there and
    // count as control characters.
    for (const char c : name) {
        if (c == '/' || c == '\0' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

// Compares text, without resolving the path. The directory's closing slash keeps "/data/save" from
// matching "/data/saved/a.png", and an empty directory contains nothing.
bool isInside(const std::string& path, const std::string& directoryWithSlash) {
    return !directoryWithSlash.empty() && path.starts_with(directoryWithSlash);
}

}  // namespace

RunnerHost::RunnerHost(const RunnerHostDesc& desc) : desc_(desc) {
    if (!desc_.sharedPictureDirectory.empty()) {
        petal::removeStaleTemporariesIn(desc_.sharedPictureDirectory);
    }
    host_.setLanguageCode(desc_.languageCode);
    for (const std::string& name : desc_.missingMethods) {
        host_.setMethodMissing(name);
    }
    // The handlers capture this, so the object must stay at the same address for as long as host_
    // can call them.
    host_.setHandler("getInstance", [this](const petal::HostCall&) { return onGetInstance(); });
    host_.setHandler("sendScreen", [this](const petal::HostCall& call) {
        if (!call.args.empty()) {
            analyticsScreens_.push_back(call.args[0]);
        }
        return true;
    });
    host_.setHandler("SaveImageAndroidJNI", [this](const petal::HostCall& call) {
        onShare(call);
        return true;
    });
    for (const HostCallbackEntry& callback : hostCallbacks()) {
        host_.setCallback(callback.name, callback.play);
    }
}

// The list is static, so the pointers findCallback returns into it stay valid after the call.
const std::vector<HostCallbackInfo>& RunnerHost::callbacks() {
    static const std::vector<HostCallbackInfo> list = {
        {"ScaleMyView", true},
        {"isAdColonyAdAvailable", false},
        {"AdColonyVideoShown", false},
        {"saveShareCallback", false},
    };
    return list;
}

const HostCallbackInfo* RunnerHost::findCallback(std::string_view name) {
    for (const HostCallbackInfo& info : callbacks()) {
        if (name == info.name) {
            return &info;
        }
    }
    return nullptr;
}

bool RunnerHost::playCallback(std::string_view name, const std::vector<std::string>& args) {
    if (findCallback(name) == nullptr) {
        petal::logWarning(kTag, "no host callback named %.*s", static_cast<int>(name.size()),
                          name.data());
        return false;
    }
    // The observer hears of the callback before it plays, so a recording has it ahead of whatever
    // the callback sets off. Unknown names have been turned away by then and are not observed.
    if (callbackObserver_) {
        callbackObserver_(name, args);
    }
    return host_.playCallback(name, args);
}

void RunnerHost::clearFinishRequest() {
    finishRequested_ = false;
    finishedOn_.clear();
}

bool RunnerHost::onGetInstance() {
    const std::string_view screen = currentScreenName();
    if (screen == "SplashActivity" || screen == "HomeScreen") {
        // Logged once per request: further back presses stay quiet until clearFinishRequest.
        if (!finishRequested_) {
            petal::logInfo(kTag, "back key on %.*s: finishing the app",
                           static_cast<int>(screen.size()), screen.data());
        }
        finishRequested_ = true;
        // Copied into a string of its own, because screen is just a view of the name.
        finishedOn_ = std::string(screen);
    }
    return true;
}

// Picks a free path for the copy: "nail.png" becomes "nail-2.png" when taken, then "nail-3.png".
// With stamping on, the local time replaces the shared name altogether, and the numbers separate
// shares made within one second. Empty when every try is taken. The name must end in ".png", which
// onShare has checked.
std::string RunnerHost::copyDestination(const std::string& sharedName) const {
    std::string base = sharedName.substr(0, sharedName.size() - 4);  // without ".png"
    if (desc_.stampSharedNames) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        base = std::string("nailart-") + stamp;
    }
    std::error_code error;
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const std::string name = n == 1 ? base + ".png" : base + "-" + std::to_string(n) + ".png";
        const std::string path = desc_.sharedPictureDirectory + "/" + name;
        if (!std::filesystem::exists(path, error)) {
            return path;
        }
    }
    return {};
}

// Each refusal logs a warning and returns before anything is recorded, so observers and the
// callback count see completed copies alone. The handler answers the game with true either way.
void RunnerHost::onShare(const petal::HostCall& call) {
    const std::string name = call.args.empty() ? std::string() : call.args[0];
    if (!isBarePngName(name)) {
        petal::logWarning(kTag, "share refused: \"%s\" is not a bare .png file name", name.c_str());
        return;
    }
    if (desc_.sharedPictureDirectory.empty()) {
        petal::logWarning(kTag, "share of %s: no directory for shared pictures", name.c_str());
        return;
    }
    petal::FileUtils& files = petal::FileUtils::shared();
    // The name is joined to the directory as it is; the bare-name check above is what keeps the
    // source inside it.
    const std::string source = files.writablePath() + name;
    if (!files.exists(source)) {
        petal::logWarning(kTag, "share of %s: the game wrote no such picture", name.c_str());
        return;
    }
    const std::vector<uint8_t> bytes = files.readBytes(source);
    std::error_code error;
    std::filesystem::create_directories(desc_.sharedPictureDirectory, error);
    // error still holds the outcome of create_directories here, and is tested together with an
    // empty destination below.
    const std::string destination = copyDestination(name);
    if (error || destination.empty()) {
        petal::logWarning(kTag, "share of %s: cannot use %s", name.c_str(),
                          desc_.sharedPictureDirectory.c_str());
        return;
    }
    // Inside the writable directory the copy goes through FileUtils, so its observer sees it.
    const bool written = isInside(destination, files.writablePath())
                             ? files.writeBytes(destination, bytes)
                             : petal::writeFileAtomic(destination, bytes);
    if (!written) {
        petal::logWarning(kTag, "share of %s: cannot write %s", name.c_str(), destination.c_str());
        return;
    }
    petal::logInfo(kTag, "shared picture saved as %s", destination.c_str());
    if (desc_.announceShares) {
        const std::filesystem::path copy(destination);
        petal::showMessageBox(
            "Saved as " + copy.filename().string() + "\nin " + copy.parent_path().string(),
            kShareNoticeTitle);
    }
    sharedPictures_.push_back(destination);
    if (sharedObserver_) {
        sharedObserver_(source, destination);
    }
    if (desc_.playShareCallback) {
        // Put off until afterFrame, because this code still runs inside the game's own host call.
        ++pendingShareCallbacks_;
    }
}

void RunnerHost::afterFrame() {
    while (pendingShareCallbacks_ > 0) {
        // Counted down before playing, so a share made from within the callback adds to the count
        // and is served by the same loop.
        --pendingShareCallbacks_;
        playCallback("saveShareCallback");
    }
}

}  // namespace runner
