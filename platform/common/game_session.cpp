/*
 * Runs the whole game under a runner's control and writes what it does to a trace. prepare
 * installs the process-wide services and observers, start adds a renderer and launches the game,
 * runFrame steps it, and the destructor takes everything apart again. Input passes through the
 * recorder on its way to the director, while host calls, setting changes, file writes and log
 * lines come back through observers that end in trace. Since the director, settings, files and
 * host bridge are shared singletons, two sessions alive at once would overwrite each other's
 * setup.
 */
#include "common/game_session.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/GameApplication.h"
#include "app/GameReset.h"
#include "common/pack_check.h"
#include "common/screen_name.h"
#include "petal/audio_engine.h"
#include "petal/autorelease_pool.h"
#include "petal/clock.h"
#include "petal/director.h"
#include "petal/doubles/audio_recorder.h"
#include "petal/file_utils.h"
#include "petal/host_bridge.h"
#include "petal/message_box.h"
#include "petal/pango_text_rasterizer.h"
#include "petal/png_codec.h"
#include "petal/random_source.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/scene.h"
#include "petal/settings_store.h"
#include "petal/texture_cache.h"

namespace runner {
namespace {

// A fontconfig file the asset pack ships with aliases for the font families the game names.
constexpr const char* kPackFontConfig = "fonts.conf";

const char* levelName(petal::LogLevel level) {
    switch (level) {
        case petal::LogLevel::Debug:
            return "debug";
        case petal::LogLevel::Info:
            return "info";
        case petal::LogLevel::Warning:
            return "warning";
        case petal::LogLevel::Error:
            return "error";
    }
    return "info";
}

// False, with `reason` in `error` when one is asked for.
bool failWith(std::string* error, std::string reason) {
    // A null error is allowed, and the false result lets callers refuse and explain in a single
    // return statement.
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return false;
}

}  // namespace

GameSession::GameSession(const GameSessionDesc& desc, petal::AudioEngine& audio,
                         std::unique_ptr<petal::Clock> clock)
    : desc_(desc), audio_(audio), clock_(std::move(clock)), host_(desc.host) {}

// Order matters: the director and the application go first, then the textures and the renderer,
// while the GL context is still there. The context passed to start is borrowed, so it must outlive
// the session. The observers capture this and have to be gone before the members are.
GameSession::~GameSession() {
    petal::Director& director = petal::Director::shared();
    // If prepare stopped early, no shared pointer or observer of this session was installed, and
    // only the log sink and the trace remain to be undone.
    if (servicesInstalled_) {
        director.end();
        app_.reset();
        petal::TextureCache::discardShared();
        director.setRenderer(nullptr);
        renderer_.reset();
        removeObservers();
        petal::AutoreleasePool::shared().drain();
        petal::HostBridge::setShared(nullptr);
        petal::AudioEngine::setShared(nullptr);
    }
    // The sink stays until now so that lines logged during the teardown still reach the trace; it
    // captures this and writes to trace_, so it has to go before the trace is closed.
    petal::setLogSink({});
    trace_.close();
}

// May be called ahead of prepare to catch earlier log lines; a second call changes nothing.
// logging_ is set only on success, so a trace file that could not be opened can be tried again.
bool GameSession::beginLogging(std::string* error) {
    if (logging_) {
        return true;
    }
    // The trace is opened before the sink is installed, so the first line logged already has a
    // place to go. An empty path means no trace file is opened.
    if (!desc_.tracePath.empty()) {
        std::string reason;
        if (!trace_.open(desc_.tracePath, &reason)) {
            if (error != nullptr) {
                *error = "cannot write the trace " + desc_.tracePath + ": " + reason;
            }
            return false;
        }
    }
    petal::setLogLevel(desc_.logLevel);
    petal::setLogSink([this](const petal::LogLine& line) { onLogLine(line); });
    logging_ = true;
    return true;
}

// Everything a launch needs but the GL context, so that a runner can do it while its GL driver
// loads.
bool GameSession::prepare(std::string* error) {
    const auto fail = [error](std::string reason) { return failWith(error, std::move(reason)); };
    if (servicesInstalled_) {
        return true;
    }
    if (!beginLogging(error)) {
        return false;
    }

    petal::FileUtils& files = petal::FileUtils::shared();
    // An empty string from useAssetPack means success; any other text is the reason for the
    // refusal.
    if (const std::string bad = useAssetPack(desc_.assetDirectory); !bad.empty()) {
        return fail("no asset pack at " + desc_.assetDirectory + ": " + bad);
    }
    // Faults found inside the pack are only a warning: the game still launches with a damaged or
    // incomplete pack.
    if (const std::vector<PackFault> faults = checkAssetPack(); !faults.empty()) {
        petal::logWarning("nailart.pack", "%s",
                          describePackFaults(desc_.assetDirectory, faults).c_str());
    }
    if (!files.setWritableDirectory(desc_.dataDirectory)) {
        return fail("cannot create the data directory " + desc_.dataDirectory);
    }

    petal::Director& director = petal::Director::shared();
    director.reset();
    if (!director.view().setFrameSize(
            {static_cast<float>(desc_.frameWidth), static_cast<float>(desc_.frameHeight)})) {
        return fail("bad frame size");
    }

    // Each step that can refuse lies above this line, so a failed prepare can be called again. The
    // flag is set before the shared pointers are, so the destructor undoes them even if a later
    // step throws.
    servicesInstalled_ = true;
    if (clock_) {
        director.setClock(std::move(clock_));
    }
    petal::HostBridge::setShared(&host_.bridge());
    petal::AudioEngine::setShared(&audio_);
    // Read before the game can change them. If the engine starts at 0.8 and the game later sets 0,
    // relaunch goes back to 0.8.
    freshMusicVolume_ = audio_.musicVolume();
    freshEffectsVolume_ = audio_.effectsVolume();
    petal::RandomSource::shared().seed(desc_.seed);
    petal::PangoTextRasterizer::install();
    if (files.exists(kPackFontConfig)) {
        petal::PangoTextRasterizer::instance().addFontConfigFile(kPackFontConfig);
    }
    installObservers();
    petal::SettingsStore::shared().open();
    return true;
}

// A null context is allowed: the game then runs without a renderer, and saveScreenshot refuses. If
// the renderer cannot be made, app_ is still null, so start may be called again with another
// context, and prepare returns at once.
bool GameSession::start(petal::GlContext* context, std::string* error) {
    const auto fail = [error](std::string reason) { return failWith(error, std::move(reason)); };
    if (app_ != nullptr) {
        return fail("the session has started already");
    }
    if (!prepare(error)) {
        return false;
    }
    if (context != nullptr) {
        context_ = context;
        renderer_ = petal::Renderer::create(*context);
        if (!renderer_) {
            return fail(std::string("no renderer on the ") + context->platformName() +
                        " GL context");
        }
    }
    petal::Director::shared().setRenderer(renderer_.get());
    launch();
    return true;
}

// The trace line is written before the application exists, so whatever the launch causes follows
// it. noteScreen then records the first screen without waiting for a frame.
void GameSession::launch() {
    ++launches_;
    trace("launch", JsonLine().addInteger("count", launches_));
    app_ = std::make_unique<GameApplication>();
    app_->run();
    noteScreen();
}

// Imitates a new process inside this one, keeping the renderer, observers and trace. The old
// application is destroyed and the pool drained before the game's state is reset, so that objects
// on their way out cannot write into the fresh state.
void GameSession::relaunch() {
    if (!servicesInstalled_) {
        return;
    }
    recorder_.relaunch();
    petal::Director& director = petal::Director::shared();
    director.end();
    app_.reset();
    petal::AutoreleasePool::shared().drain();
    resetGameState();
    resetAudio();
    host_.clearFinishRequest();
    // A new process would read the settings file afresh, losing what was never flushed.
    petal::SettingsStore::shared().open();
    director.startAnimation();
    lastScreen_ = nullptr;  // the new splash scene may reuse the old one's address
    launch();
}

void GameSession::resetAudio() {
    // The audio engine outlives the game here, as a sound card outlives a process; a new
    // process would find nothing playing and the volumes a fresh engine starts with, not the
    // 0 a sound switch turned off left behind.
    audio_.stopAllEffects();
    audio_.stopMusic();
    audio_.setMusicVolume(freshMusicVolume_);
    audio_.setEffectsVolume(freshEffectsVolume_);
}

void GameSession::runFrame() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    petal::Director& director = petal::Director::shared();
    const uint64_t framesBefore = director.frameCount();
    director.mainLoopStep();  // clears and draws the frame in one renderer pass
    recorder_.frameDone();    // before the host's deferred callbacks, which follow the frame
    // Finishing comes before the time is taken, so whatever it waits for counts in frame_ms.
    // Tracing frames turns it on even when finishFrames is off.
    if (renderer_ && (desc_.finishFrames || desc_.traceFrames)) {
        renderer_->finish();
    }
    const std::chrono::duration<double, std::milli> frameTime = Clock::now() - started;
    // A step that leaves the frame count unchanged writes no line; otherwise the previous frame's
    // figures would be reported twice.
    if (desc_.traceFrames && director.frameCount() != framesBefore) {
        traceFrame(frameTime.count());
    }
    host_.afterFrame();
    noteScreen();
}

// Times are rounded to four decimals: 16.666666 ms becomes 166667 after scaling by 1e4 and is
// written as 16.6667. game_ms is the director's own figure, while frame_ms is measured around the
// step and the finish in runFrame.
void GameSession::traceFrame(double frameMs) {
    const petal::FrameStats& stats = petal::Director::shared().frameStats();
    trace("frame", JsonLine()
                       .addInteger("frame", static_cast<long long>(stats.frame))
                       .addInteger("draw_calls", stats.render.drawCalls)
                       .addInteger("state_changes", stats.render.stateChanges)
                       .addInteger("textures_bound", stats.render.textureChanges)
                       .addInteger("sprites_visited", stats.render.spritesVisited)
                       .addInteger("sprites_drawn", stats.render.spritesDrawn)
                       .addInteger("filled_px", static_cast<long long>(stats.render.filledPixels))
                       .addInteger("blended_px", static_cast<long long>(stats.render.blendedPixels))
                       .addInteger("sync_calls", stats.render.syncCalls)
                       .addNumber("game_ms", std::round(stats.gameMs * 1e4) / 1e4)
                       .addNumber("frame_ms", std::round(frameMs * 1e4) / 1e4));
}

void GameSession::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        runFrame();
    }
}

bool GameSession::setFrameSize(int pixelsWide, int pixelsHigh) {
    petal::View& view = petal::Director::shared().view();
    const petal::Size size{static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)};
    // Compared before the view takes the new size. Setting 640 x 960 again succeeds but adds
    // nothing to the recording, and neither does a size the view refuses.
    const bool changed = view.frameSize() != size;
    if (!view.setFrameSize(size)) {
        return false;
    }
    if (changed) {
        recorder_.frameSize(pixelsWide, pixelsHigh);
    }
    return true;
}

// The context is asked first, so if it refuses, the view and the recording keep the old size.
// Without a context only the view changes.
bool GameSession::resizeFrame(int pixelsWide, int pixelsHigh) {
    if (context_ != nullptr && !context_->resizeFrame(pixelsWide, pixelsHigh)) {
        return false;
    }
    return setFrameSize(pixelsWide, pixelsHigh);
}

// Reads back what the renderer last drew, so at least one frame has to run first. Each of the
// three refusals has its own reason, and a null error drops it.
bool GameSession::saveScreenshot(const std::string& path, std::string* error) {
    const auto fail = [&](const char* reason) {
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    };
    if (!renderer_) {
        return fail("nothing is drawn without a GL context");
    }
    const petal::Image image = renderer_->readPixels();
    if (image.isEmpty()) {
        return fail("no frame has been drawn yet");
    }
    if (!petal::savePngFile(image, path)) {
        return fail("the PNG file cannot be written");
    }
    return true;
}

void GameSession::queueTouch(petal::TouchPhase phase, int id, petal::Vec2 viewPoint) {
    petal::Director& director = petal::Director::shared();
    // Only finger 0 is recorded; other fingers reach the game but leave nothing in the recording.
    if (id == 0) {
        recorder_.touch(phase, viewPoint, director.view());
    }
    director.queueTouch(phase, id, viewPoint);
}

void GameSession::queueKeyBack() {
    recorder_.back();
    petal::Director::shared().queueKeyBack();
}

// Before the launch this neither records nor calls anything, so a recording holds no trip the game
// did not see. The entry is written first, so host callbacks the game causes in response come
// after it.
void GameSession::enterBackground() {
    if (app_) {
        recorder_.background();
        app_->enterBackground();
    }
}

void GameSession::enterForeground() {
    if (app_) {
        recorder_.foreground();
        app_->enterForeground();
    }
}

// Call this after prepare, which gives the view its frame size. The size is read from the view
// rather than from desc_, because setFrameSize may have changed it since.
bool GameSession::startRecording(const std::string& path, std::string* error) {
    const petal::Size frame = petal::Director::shared().view().frameSize();
    RecordingHeader header;
    header.seed = desc_.seed;
    header.frameWidth = static_cast<int>(frame.width);
    header.frameHeight = static_cast<int>(frame.height);
    header.languageCode = desc_.host.languageCode;
    header.missingHostMethods = desc_.host.missingMethods;
    return recorder_.open(path, header, error);
}

std::string_view GameSession::screenName() const {
    return currentScreenName();
}

// The director's total time, not the time of day; it stamps every trace line.
double GameSession::clockSeconds() const {
    return petal::Director::shared().totalTime();
}

void GameSession::trace(std::string_view event, const JsonLine& fields) {
    trace_.write(clockSeconds(), event, fields);
}

// Fields that say nothing are left out: an empty file, an id of 0, and loop for operations other
// than playing music or an effect.
void GameSession::traceAudio(const petal::AudioRecord& record) {
    JsonLine fields;
    fields.addString("op", petal::audioOperationName(record.operation));
    if (!record.file.empty()) {
        fields.addString("file", record.file);
    }
    fields.addNumber("volume", record.volume);
    if (record.id != 0) {
        fields.addInteger("id", record.id);
    }
    if (record.operation == petal::AudioOperation::PlayMusic ||
        record.operation == petal::AudioOperation::PlayEffect) {
        fields.addBool("loop", record.loop);
    }
    trace("audio", fields);
}

// Scenes are compared by address, not by name, so a new scene of the same class counts as another
// visit: splash, menu, then a new splash gives splash 2 and menu 1. With no scene at all
// lastScreen_ is kept, so returning to the same scene is not a new visit.
void GameSession::noteScreen() {
    petal::Scene* scene = currentScreenScene();
    if (scene == lastScreen_ || scene == nullptr) {
        return;
    }
    lastScreen_ = scene;
    const std::string_view name = screenNameOf(scene);
    const auto visit = visits_.find(name);
    if (visit == visits_.end()) {
        visits_.emplace(std::string(name), 1);
    } else {
        ++visit->second;
    }
    trace("scene", JsonLine().addString("class", name));
    // Flushed at each screen change, so a run that dies later still leaves the trace up to this
    // screen.
    trace_.flush();
}

void GameSession::onLogLine(const petal::LogLine& line) {
    // stderrLevel is a threshold of its own, and this test comes before the guard below, so a line
    // logged during tracing is still printed.
    if (line.level >= desc_.stderrLevel) {
        std::fprintf(stderr, "%s [%s] %s\n", levelName(line.level), line.tag.c_str(),
                     line.text.c_str());
    }
    if (inLogSink_) {
        return;  // a line logged while tracing a line is not traced again
    }
    inLogSink_ = true;
    trace("log", JsonLine()
                     .addString("level", levelName(line.level))
                     .addString("tag", line.tag)
                     .addString("text", line.text));
    inLogSink_ = false;
}

// Each observer captures this, so each one set here needs its counterpart in removeObservers. The
// setters replace nothing in the game itself; they only report what passes through.
void GameSession::installObservers() {
    host_.bridge().setCallObserver([this](const petal::HostCall& call) {
        trace("host", JsonLine()
                          .addString("class", call.className)
                          .addString("method", call.methodName)
                          .addString("signature", call.signature)
                          .addStrings("args", call.args));
        // A sendScreen call with arguments gives two trace lines, the plain host call and an
        // analytics line with the first argument as the screen.
        if (call.methodName == "sendScreen" && !call.args.empty()) {
            trace("analytics", JsonLine().addString("screen", call.args[0]));
        }
    });
    host_.setCallbackObserver([this](std::string_view name, const std::vector<std::string>& args) {
        recorder_.hostCallback(name, args);
    });
    host_.setSharedObserver([this](const std::string& source, const std::string& copy) {
        trace("share", JsonLine().addString("source", source).addString("copy", copy));
    });
    petal::setMessageBoxHandler([this](const std::string& text, const std::string& title) {
        trace("messagebox", JsonLine().addString("title", title).addString("text", text));
        // The sink traces this line too, so a message box shows up both as a messagebox event and,
        // if the log level lets it through, as a log event.
        petal::logInfo("nailart.messagebox", "message box \"%s\": %s", title.c_str(), text.c_str());
        if (desc_.showMessageBox) {
            desc_.showMessageBox(text, title);
        }
    });
    petal::SettingsStore::shared().setChangeObserver([this](const petal::SettingChange& change) {
        trace("store", JsonLine()
                           .addString("key", change.key)
                           .addString("type", petal::settingTypeName(change.type))
                           .addString("value", change.value));
    });
    petal::FileUtils::shared().setWriteObserver([this](const std::string& path) {
        const std::string root = petal::FileUtils::shared().writablePath();
        // Paths are cut at the writable root, so traces from different data directories can be
        // compared: with root /tmp/run/, /tmp/run/save/a.png is shown as save/a.png. A path
        // outside the root stays whole.
        const std::string shown = path.starts_with(root) ? path.substr(root.size()) : path;
        trace("file", JsonLine().addString("path", shown));
    });
}

void GameSession::removeObservers() {
    host_.setCallbackObserver({});
    host_.bridge().setCallObserver({});
    host_.setSharedObserver({});
    petal::setMessageBoxHandler({});
    petal::SettingsStore::shared().setChangeObserver({});
    petal::FileUtils::shared().setWriteObserver({});
}

}  // namespace runner
