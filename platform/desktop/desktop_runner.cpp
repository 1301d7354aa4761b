/*
 * Opens a window, runs the game session in it frame by frame and turns SDL input into touches,
 * back keys and background trips. runDesktop sets up in order of dependency, printing a reason and
 * returning a status when a needed step fails, then loops: collect events, feed them, run a frame,
 * show notices, present and pace. EventPump queues input as it arrives and passes it on just
 * before the frame, while a size change goes through at once. The locals are ordered so that the
 * session goes first, then audio, context and window.
 */
#include "desktop/desktop_runner.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/GameApplication.h"
#include "common/game_session.h"
#include "common/runner_session.h"
#include "common/user_directories.h"
#include "desktop/audio_sdl.h"
#include "desktop/gl_context_sdl.h"
#include "desktop/key_action.h"
#include "desktop/window_fit.h"
#include "desktop/window_icon.h"
#include "desktop/window_notice.h"
#include "petal/clock.h"
#include "petal/director.h"
#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/png_codec.h"

namespace runner {
namespace {

// The game's name as its home screen spells it in the title pictures.
constexpr const char* kWindowTitle = "Frosty Nail Art";
// Real fingers are numbered from 1 (nextFinger_), so the mouse never shares an id with one.
constexpr int kMouseFinger = 0;
constexpr int kMaxFingers = 10;
constexpr double kFrameSeconds = 1.0 / 60.0;
// Longest sleep of one background pass, so the loop still turns about ten times a second and
// notices a due quitAfterSeconds.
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

// The icon is a picture of the pack, read once the session has pointed the files at it.
void setWindowIcon(SDL_Window* window) {
    petal::Image icon = makeWindowIcon(
        petal::decodePng(petal::FileUtils::shared().readBytes(kIconPicture), kIconPicture));
    if (icon.isEmpty()) {
        return;  // the window keeps the desktop's default icon
    }
    // The surface borrows the pixels of icon, so icon must live until SDL_FreeSurface, which
    // leaves them alone; SDL_SetWindowIcon takes its own copy. RGBA32 means bytes in the order R,
    // G, B, A on any processor.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.mutableData(), icon.width(), icon.height(), 32, static_cast<int>(icon.rowBytes()),
        SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

// One input for the game, held until the frame it is fed in.
struct HeldInput {
    // Only Touch uses phase, finger and point; the other kinds leave them at their defaults.
    enum class Kind { Touch, Back, Background, Foreground };
    Kind kind = Kind::Touch;
    petal::TouchPhase phase = petal::TouchPhase::Began;
    int finger = 0;
    petal::Vec2 point;  ///< view pixels of the frame
};

// Turns SDL events into the game's touches, keys and background trips. They are held and fed
// to the session once a frame (feed()); while recording, at most one touch or back key a
// frame, as a script plays them, and a run of moves not yet fed shrinks to the latest.
class EventPump {
  public:
    EventPump(SDL_Window* window, SdlGlContext& context, GameSession& session, bool recording)
        : window_(window), context_(context), session_(session), recording_(recording) {}

    // False when the player closed the window.
    bool handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                // Stops the loop after the current pass: the caller still feeds the held input and
                // runs one more frame, which the exit screenshot shows.
                return false;
            case SDL_WINDOWEVENT:
                handleWindow(event.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also makes mouse events out of finger ones and marks them SDL_TOUCH_MOUSEID.
                // Skipping those keeps one finger from counting as two touches.
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT) {
                    // A press on a bar is not the game's, nor is the rest of that stroke.
                    const petal::Vec2 point = drawablePoint(event.button.x, event.button.y);
                    mouseDown_ = context_.area().contains(point);
                    if (mouseDown_) {
                        holdTouch(petal::TouchPhase::Began, kMouseFinger, point);
                    }
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                    holdTouch(petal::TouchPhase::Moved, kMouseFinger,
                              drawablePoint(event.motion.x, event.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouseDown_ && event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = false;
                    holdTouch(petal::TouchPhase::Ended, kMouseFinger,
                              drawablePoint(event.button.x, event.button.y));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                // A recording has one finger, the mouse's.
                if (!recording_) {
                    handleFinger(event.tfinger);
                }
                break;
            case SDL_KEYDOWN:
                switch (keyAction(event.key.keysym.sym, event.key.repeat != 0)) {
                    case KeyAction::Back:
                        hold(HeldInput::Kind::Back);
                        break;
                    case KeyAction::ToggleFullScreen:
                        toggleFullScreen();
                        break;
                    case KeyAction::None:
                        break;
                }
                break;
            default:
                break;
        }
        return true;
    }

    // Feeds the held input to the session before a frame.
    void feed() {
        // Keeps the order of arrival. Normally the whole queue goes out in one frame; while
        // recording, a press, a move and a release held together take three frames, and later
        // input waits behind them.
        while (!held_.empty()) {
            const HeldInput input = held_.front();
            held_.pop_front();
            switch (input.kind) {
                case HeldInput::Kind::Touch:
                    session_.queueTouch(input.phase, input.finger, input.point);
                    break;
                case HeldInput::Kind::Back:
                    session_.queueKeyBack();
                    break;
                // Background trips do not use up a recorded frame's one input: continue skips the
                // check below, so Background, Foreground and a following Began go out together.
                case HeldInput::Kind::Background:
                    session_.enterBackground();
                    continue;
                case HeldInput::Kind::Foreground:
                    session_.enterForeground();
                    continue;
            }
            if (recording_) {
                return;  // one touch or back key a frame
            }
        }
    }

  private:
    petal::Vec2 drawablePoint(int x, int y) const {
        // SDL gives mouse positions in window units, which on a high-DPI screen are not drawable
        // pixels, so the conversion needs both sizes.
        WindowSize window;
        SDL_GetWindowSize(window_, &window.width, &window.height);
        return windowPointToView({static_cast<float>(x), static_cast<float>(y)}, window,
                                 context_.drawableSize());
    }

    void hold(HeldInput::Kind kind) {
        HeldInput input;
        input.kind = kind;
        held_.push_back(input);
    }

    void holdTouch(petal::TouchPhase phase, int finger, petal::Vec2 drawable) {
        const petal::Vec2 point = context_.area().toArea(drawable);
        // Only the last entry is overwritten, recording or not, so the order holds: Began, Moved
        // to a, Moved to b becomes Began, Moved to b. Alternating moves of two fingers are not
        // merged, nor are moves with a press, release or key between them.
        if (phase == petal::TouchPhase::Moved && !held_.empty() &&
            held_.back().kind == HeldInput::Kind::Touch &&
            held_.back().phase == petal::TouchPhase::Moved && held_.back().finger == finger) {
            held_.back().point = point;
            return;
        }
        held_.push_back(
            {.kind = HeldInput::Kind::Touch, .phase = phase, .finger = finger, .point = point});
    }

    void toggleFullScreen() {
        // SDL_WINDOW_FULLSCREEN_DESKTOP is more than one bit and includes SDL_WINDOW_FULLSCREEN,
        // so the masked value is compared with the whole flag; a plain nonzero test would also
        // accept the other full screen mode.
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                          SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            petal::logWarning("nailart.window", "cannot switch full screen: %s", SDL_GetError());
        }
    }

    void handleWindow(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                // The button may come up while another window has the focus, so motion and release
                // give no more touches until a new press.
                mouseDown_ = false;
                hold(HeldInput::Kind::Background);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                hold(HeldInput::Kind::Foreground);
                break;
            // SDL sends this for changes the program makes too, such as the full screen switch.
            // The session is told only when fitToWindow returns true, and gets the size of the
            // frame, without the bars.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (context_.fitToWindow()) {
                    session_.setFrameSize(context_.framePixelsWide(), context_.framePixelsHigh());
                }
                break;
            default:
                break;
        }
    }

    void handleFinger(const SDL_TouchFingerEvent& event) {
        const petal::Vec2 drawable = fractionToView({event.x, event.y}, context_.drawableSize());
        if (event.type == SDL_FINGERDOWN) {
            // A finger refused here gets no entry in fingers_, so its later motion and lift find
            // nothing below and are ignored too.
            if (fingers_.size() >= kMaxFingers || !context_.area().contains(drawable)) {
                return;
            }
            // Ids are not reused: two taps, one after the other, are touches 1 and 2, even if SDL
            // gives both the same finger id.
            const int id = nextFinger_++;
            fingers_[event.fingerId] = id;
            holdTouch(petal::TouchPhase::Began, id, drawable);
            return;
        }
        const auto finger = fingers_.find(event.fingerId);
        if (finger == fingers_.end()) {
            return;
        }
        if (event.type == SDL_FINGERMOTION) {
            holdTouch(petal::TouchPhase::Moved, finger->second, drawable);
        } else {
            holdTouch(petal::TouchPhase::Ended, finger->second, drawable);
            fingers_.erase(finger);
        }
    }

    SDL_Window* window_;
    SdlGlContext& context_;
    GameSession& session_;
    bool recording_;
    bool mouseDown_ = false;
    std::deque<HeldInput> held_;
    std::map<SDL_FingerID, int> fingers_;  // SDL finger -> touch id (mouse is 0)
    int nextFinger_ = 1;
};

}  // namespace

int runDesktop(const RunnerOptions& options) {
    const EnvironmentLookup env = processEnvironment();
    const std::string assets = runnerAssetDirectory(options);
    if (assets.empty()) {
        return report(2, "no asset pack found: build the 'assets' target or pass --assets DIR");
    }
    const std::string data = options.dataDirectory.empty() ? userDataDirectory(env)
                                                           : absolutePath(options.dataDirectory);
    if (data.empty()) {
        return report(3, "no data directory: set HOME or XDG_DATA_HOME, or pass --data DIR");
    }

    // The hints come before SDL_Init because SDL reads some of them as it starts video. In order:
    // X11 gets its context through EGL, a full screen window stays up when it loses the focus, and
    // the mouse makes no finger events, which would arrive as a second touch.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Declared before SDL_Init and before the context: every return below runs SDL_Quit, and the
    // GL context is deleted while its window still exists.
    SdlWindow sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return report(3,
                      std::string("no display: ") + SDL_GetError() + " (try nailart --headless)");
    }
    WindowSize size{options.frameWidth, options.frameHeight};
    // Without a width, the window is fitted to the usable part of the first display and
    // frameHeight is not looked at. If the bounds cannot be had, fitPortraitWindow gets 0 x 0.
    if (size.width <= 0) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            usable = {};
        }
        size = fitPortraitWindow({usable.w, usable.h});
    }
    // SDL chooses the window's pixel format as it creates it, so the GL attributes must be set
    // first.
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

    GameSessionDesc desc = describeRunnerSession(options,
                                                 {.assetDirectory = assets,
                                                  .dataDirectory = data,
                                                  .frameWidth = context->framePixelsWide(),
                                                  .frameHeight = context->framePixelsHigh()},
                                                 env);
    // Every message box shows as a notice in the window from the frame after the one that
    // raised it.
    std::deque<std::pair<std::string, std::string>> notices;  // title, text
    desc.showMessageBox = [&notices](const std::string& text, const std::string& title) {
        notices.emplace_back(title, text);
    };

    SdlAudioEngine audio([] { return petal::Director::shared().totalTime(); });
    int status = 0;
    {
        // A recording is replayed frame by frame on the fixed clock; so it is played on it.
        const bool recording = !options.recordPath.empty();
        std::unique_ptr<petal::Clock> clock;
        if (recording) {
            clock = std::make_unique<petal::FixedClock>();
        } else {
            clock = std::make_unique<petal::RealTimeClock>();
        }
        GameSession session(desc, audio, std::move(clock));
        if (!desc.tracePath.empty()) {
            // The observer holds the session by reference while the engine outlives it, so both
            // early returns below and the normal end clear it before the session is destroyed.
            audio.setObserver(
                [&session](const petal::AudioRecord& record) { session.traceAudio(record); });
        }
        std::string error;
        if (!session.start(context.get(), &error)) {
            audio.setObserver({});
            return report(3, error);
        }
        // The first frame runs before any input, as in the headless runner, so that a
        // recording starts where its replay does.
        session.runFrame();
        if (recording && !session.startRecording(options.recordPath, &error)) {
            audio.setObserver({});
            return report(3, error);
        }
        setWindowIcon(sdl.window);
        SDL_ShowWindow(sdl.window);
        EventPump pump(sdl.window, *context, session, recording);
        using Clock = std::chrono::steady_clock;
        // quitAfterSeconds counts from here, after loading and the first frame, on a clock that
        // changes to the system time do not move.
        const Clock::time_point started = Clock::now();
        bool running = true;
        while (running) {
            const Clock::time_point frameStart = Clock::now();
            SDL_Event event;
            const bool resting = session.application().isInBackground();
            // In the background, sleeps until an event comes or the wait runs out. The event that
            // woke it has left SDL's queue, so it is handled here; the loop below takes the rest.
            if (resting && SDL_WaitEventTimeout(&event, kBackgroundWaitMs) != 0) {
                running = pump.handle(event);
            }
            while (running && SDL_PollEvent(&event) != 0) {
                running = pump.handle(event);
            }
            // Worked out before the frame but acted on after it, so the last frame is still fed,
            // run and saved.
            const bool last = options.quitAfterSeconds &&
                              std::chrono::duration<double>(Clock::now() - started).count() >=
                                  *options.quitAfterSeconds;
            pump.feed();
            session.runFrame();
            for (; !notices.empty(); notices.pop_front()) {
                showWindowNotice(notices.front().first, notices.front().second);
            }
            // Checked before the screenshot, so that a game that ends itself gets its picture too.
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
            // Asked again rather than taken from resting, as feed may just have changed it: a
            // window going to the background is neither drawn nor delayed, and one coming back is
            // drawn in this same pass.
            if (!session.application().isInBackground()) {
                context->present();
                const double spent =
                    std::chrono::duration<double>(Clock::now() - frameStart).count();
                // The time spent includes present, which may wait for vsync, so the delay fills
                // only what is left: 4 ms spent leaves 12.67 ms, cut to 12 ms. A slower frame gets
                // no delay.
                if (spent < kFrameSeconds) {
                    SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
                }
            }
        }
        audio.setObserver({});
        status = endRunnerSession(session, options, status);
    }
    return status;
}

}  // namespace runner
