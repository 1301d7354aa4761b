#include "desktop/desktop_runner.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include "app/GameApplication.h"
#include "common/game_session.h"
#include "common/user_directories.h"
#include "desktop/audio_sdl.h"
#include "desktop/gl_context_sdl.h"
#include "desktop/window_fit.h"
#include "petal/clock.h"
#include "petal/director.h"

namespace runner {
namespace {

constexpr const char* kWindowTitle = "Nail Art";
constexpr int kMouseFinger = 0;
constexpr int kMaxFingers = 10;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kBackgroundWaitMs = 100;

int report(int status, const std::string& message) {
    std::fprintf(stderr, "nailart: %s\n", message.c_str());
    return status;
}

// Everything SDL owns for the window, released in the right order.
struct SdlWindow {
    SDL_Window* window = nullptr;
    ~SdlWindow() {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
};

// Turns SDL events into the director's touches and keys and the app's background trips.
class EventPump {
  public:
    EventPump(SDL_Window* window, GameSession& session) : window_(window), session_(session) {}

    // False when the player closed the window.
    bool handle(const SDL_Event& event) {
        petal::Director& director = petal::Director::shared();
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                handleWindow(event.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    director.queueTouch(petal::TouchPhase::Began, kMouseFinger,
                                        mousePoint(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                    director.queueTouch(petal::TouchPhase::Moved, kMouseFinger,
                                        mousePoint(event.motion.x, event.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouseDown_ && event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = false;
                    director.queueTouch(petal::TouchPhase::Ended, kMouseFinger,
                                        mousePoint(event.button.x, event.button.y));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                handleFinger(event.tfinger);
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat == 0 && (event.key.keysym.sym == SDLK_ESCAPE ||
                                              event.key.keysym.sym == SDLK_BACKSPACE ||
                                              event.key.keysym.sym == SDLK_AC_BACK)) {
                    director.queueKeyBack();
                }
                break;
            default:
                break;
        }
        return true;
    }

  private:
    WindowSize windowSize() const {
        WindowSize size;
        SDL_GetWindowSize(window_, &size.width, &size.height);
        return size;
    }
    WindowSize drawableSize() const {
        WindowSize size;
        SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
        return size;
    }
    petal::Vec2 mousePoint(int x, int y) const {
        return windowPointToView({static_cast<float>(x), static_cast<float>(y)}, windowSize(),
                                 drawableSize());
    }

    void handleWindow(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                mouseDown_ = false;
                session_.application().enterBackground();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                session_.application().enterForeground();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                const WindowSize drawable = drawableSize();
                session_.setFrameSize(drawable.width, drawable.height);
                break;
            }
            default:
                break;
        }
    }

    void handleFinger(const SDL_TouchFingerEvent& event) {
        const petal::Vec2 point = fractionToView({event.x, event.y}, drawableSize());
        petal::Director& director = petal::Director::shared();
        if (event.type == SDL_FINGERDOWN) {
            if (fingers_.size() >= kMaxFingers) {
                return;
            }
            const int id = nextFinger_++;
            fingers_[event.fingerId] = id;
            director.queueTouch(petal::TouchPhase::Began, id, point);
            return;
        }
        const auto finger = fingers_.find(event.fingerId);
        if (finger == fingers_.end()) {
            return;
        }
        if (event.type == SDL_FINGERMOTION) {
            director.queueTouch(petal::TouchPhase::Moved, finger->second, point);
        } else {
            director.queueTouch(petal::TouchPhase::Ended, finger->second, point);
            fingers_.erase(finger);
        }
    }

    SDL_Window* window_;
    GameSession& session_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;  // SDL finger -> touch id (mouse is 0)
    int nextFinger_ = 1;
};

}  // namespace

int runDesktop(const RunnerOptions& options) {
    const EnvironmentLookup env = processEnvironment();
    const std::string assets = options.assetDirectory.empty()
                                   ? defaultAssetDirectory(builtInAssetDirectory())
                                   : options.assetDirectory;
    if (assets.empty()) {
        return report(2, "no asset pack found: build the 'assets' target or pass --assets DIR");
    }
    const std::string data = options.dataDirectory.empty() ? userDataDirectory(env)
                                                           : absolutePath(options.dataDirectory);
    if (data.empty()) {
        return report(3, "no data directory: set HOME or XDG_DATA_HOME, or pass --data DIR");
    }

    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SdlWindow sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return report(3,
                      std::string("no display: ") + SDL_GetError() + " (try nailart --headless)");
    }
    WindowSize size{options.frameWidth, options.frameHeight};
    if (size.width <= 0) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            usable = {};
        }
        size = fitPortraitWindow({usable.w, usable.h});
    }
    requestGlesWindowAttributes();
    sdl.window = SDL_CreateWindow(
        kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (sdl.window == nullptr) {
        return report(3, std::string("no window: ") + SDL_GetError());
    }
    const std::unique_ptr<SdlGlContext> context = SdlGlContext::create(sdl.window);
    if (!context) {
        return report(3, "no OpenGL ES 2.0 context for the window");
    }

    GameSessionDesc desc;
    desc.assetDirectory = assets;
    desc.dataDirectory = data;
    desc.frameWidth = context->framePixelsWide();
    desc.frameHeight = context->framePixelsHigh();
    desc.seed = options.seed.value_or(static_cast<uint64_t>(std::time(nullptr)));
    desc.tracePath = options.tracePath;
    desc.traceFrames = options.stats;
    desc.logLevel = options.verbose ? petal::LogLevel::Debug : petal::LogLevel::Info;
    desc.stderrLevel = desc.logLevel;
    desc.host.languageCode =
        options.languageCode.empty() ? languageFromEnvironment(env) : options.languageCode;
    desc.host.missingMethods = options.missingHostMethods;
    desc.host.sharedPictureDirectory = options.picturesDirectory.empty()
                                           ? userPicturesDirectory(env)
                                           : absolutePath(options.picturesDirectory);
    desc.host.stampSharedNames = true;
    desc.host.playShareCallback = true;

    SdlAudioEngine audio([] { return petal::Director::shared().totalTime(); });
    int status = 0;
    {
        GameSession session(desc, audio, std::make_unique<petal::RealTimeClock>());
        if (!desc.tracePath.empty()) {
            audio.setObserver(
                [&session](const petal::AudioRecord& record) { session.traceAudio(record); });
        }
        std::string error;
        if (!session.start(context.get(), &error)) {
            audio.setObserver({});
            return report(3, error);
        }
        SDL_ShowWindow(sdl.window);
        EventPump pump(sdl.window, session);
        using Clock = std::chrono::steady_clock;
        const Clock::time_point started = Clock::now();
        bool running = true;
        while (running) {
            const Clock::time_point frameStart = Clock::now();
            SDL_Event event;
            const bool resting = session.application().isInBackground();
            if (resting && SDL_WaitEventTimeout(&event, kBackgroundWaitMs) != 0) {
                running = pump.handle(event);
            }
            while (running && SDL_PollEvent(&event) != 0) {
                running = pump.handle(event);
            }
            const bool last = options.quitAfterSeconds &&
                              std::chrono::duration<double>(Clock::now() - started).count() >=
                                  *options.quitAfterSeconds;
            session.runFrame();
            if (session.host().finishRequested()) {
                running = false;
            }
            if ((last || !running) && !options.screenshotPath.empty()) {
                if (!session.saveScreenshot(options.screenshotPath, &error)) {
                    std::fprintf(stderr, "nailart: cannot write %s: %s\n",
                                 options.screenshotPath.c_str(), error.c_str());
                    status = 3;
                }
            }
            if (last) {
                running = false;
            }
            if (!session.application().isInBackground()) {
                context->present();
                const double spent =
                    std::chrono::duration<double>(Clock::now() - frameStart).count();
                if (spent < kFrameSeconds) {
                    SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
                }
            }
        }
        audio.setObserver({});
        if (!session.closeTrace()) {
            status = status == 0 ? 3 : status;
        }
    }
    return status;
}

}  // namespace runner
