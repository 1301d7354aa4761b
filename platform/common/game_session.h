// game_session.h - one run of the game inside a runner: services, launch, frames and trace.
//
// A session does for the desktop and the headless runner what a phone's host does before and
// around the game: it points the files at the asset pack and the writable directory, opens the
// settings store there, installs the simulated host (runner_host.h), the given audio engine and
// clock, seeds the random source, sets the frame size, makes the renderer on the given GL
// context, loads the pack's font aliases ("fonts.conf", when the pack has one), and then creates
// GameApplication and runs it (which shows the splash screen). From
// then on the runner calls runFrame() once per frame.
//
// Each frame runs the director's frame (input, timers, actions, then one renderer pass that
// clears the frame to black and draws), then lets the host finish deferred work and notes a
// change of screen. With a trace
// file, the session writes these events (see trace_writer.h for the line form):
//   scene      {"class"}                       the screen changed (screen_name.h); the trace is
//                                              written out then, so a watcher (or the trace
//                                              of a session that crashed) sees how far it got
//   host       {"class","method","signature","args"}  a host method was called
//   analytics  {"screen"}                      a sendScreen call
//   audio      {"op","file","volume","id","loop"}      fed in by the runner (traceAudio)
//   store      {"key","type","value"}          a settings value was set
//   file       {"path"}                        a file was written into the writable directory
//   log        {"level","tag","text"}          a log line
//   messagebox {"title","text"}                a message box (also shown as a log line)
//   share      {"source","copy"}               the host copied a shared picture
//   launch     {"count"}                       the game was launched (again)
//   frame      {"frame","draw_calls","state_changes","textures_bound","sprites_visited",
//               "sprites_drawn","filled_px","blended_px","sync_calls","game_ms","frame_ms"}
//              each frame's figures (traceFrames):
//              petal/frame_stats.h; frame_ms is the frame's wall time up to GL's finish;
//              both in ms to 0.1 us (an idle frame's game share is about a microsecond)
// Runners add their own events through trace().
//
// Input goes through the session (queueTouch, queueKeyBack, enterBackground, enterForeground;
// host callbacks through host()), so that a recording (session_recorder.h), once started,
// sees all of it together with every frame run.
//
// The GL context passed to start() must stay current and alive until the session is
// destroyed; without one the session draws nothing. Only one session may exist at a time (the
// engine's services are process-wide). Not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameApplication.h"
#include "common/json_line.h"
#include "common/runner_host.h"
#include "common/session_recorder.h"
#include "common/trace_writer.h"
#include "petal/log.h"
#include "petal/touch.h"

namespace petal {
class AudioEngine;
class Clock;
class GlContext;
class Renderer;
struct AudioRecord;
}  // namespace petal

namespace runner {

/// What a session sets up. Directories must be given; the rest has defaults.
struct GameSessionDesc {
    /// The asset pack: a folder, or a zip archive read in place (pack_check.h, useAssetPack).
    std::string assetDirectory;
    std::string dataDirectory;
    /// Frame in pixels; by default one pixel per design unit.
    int frameWidth = static_cast<int>(GameApplication::kDesignWidth);
    int frameHeight = static_cast<int>(GameApplication::kDesignHeight);
    uint64_t seed = 0;
    RunnerHostDesc host;
    /// Trace file; empty: no trace.
    std::string tracePath;
    /// Log lines below this level are dropped (from the trace too).
    petal::LogLevel logLevel = petal::LogLevel::Info;
    /// Log lines at or above this level are also written to standard error.
    petal::LogLevel stderrLevel = petal::LogLevel::Info;
    /// Wait for GL to finish every frame (glFinish), so that a software rasteriser's work
    /// cannot pile up when nothing is shown.
    bool finishFrames = false;
    /// Write a "frame" line per frame (and finish every frame, so frame_ms holds GL's work).
    bool traceFrames = false;
    /// Also shows each message box to the player (the window's dialog), after the trace and the
    /// log line; empty: those two only.
    std::function<void(const std::string& text, const std::string& title)> showMessageBox{};
};

class GameSession {
  public:
    /// `audio` (not owned) must outlive the session; `clock` becomes the director's.
    GameSession(const GameSessionDesc& desc, petal::AudioEngine& audio,
                std::unique_ptr<petal::Clock> clock);
    /// Ends the game and puts every process-wide service back as it was.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Opens the trace and takes over the log (so lines logged while the runner makes its GL
    /// context are traced and filtered too). False, with the reason in `error`, when the trace
    /// cannot be written. start() does this itself when it has not been done.
    bool beginLogging(std::string* error);
    /// Ends the trace, writing out what is buffered. False when any of its writes failed (the
    /// trace writer has said so on standard error). Later lines go nowhere.
    bool closeTrace() { return trace_.close(); }
    /// Sets up everything but the renderer: the trace, the pack (checked), the directories,
    /// the frame size and the process-wide services, fonts and settings; needs no GL context,
    /// so a runner can call it while its GL driver loads. False, with a one-line reason in
    /// `error`, when the trace or a directory cannot be set up. Does nothing the second time.
    bool prepare(std::string* error);
    /// prepare() when not done yet, then the renderer on `context` and the launch. False, with
    /// a one-line reason in `error`, when the preparation or the renderer fails or the session
    /// has started already; nothing is launched then.
    bool start(petal::GlContext* context, std::string* error);
    /// True after a successful start.
    bool isStarted() const { return app_ != nullptr; }

    /// One frame (see the file comment).
    void runFrame();
    /// `count` frames.
    void runFrames(int count);
    /// Ends every scene and launches a new GameApplication, as if the player opened the app
    /// again (the game's shared variables start over, the audio engine plays nothing and has
    /// the volumes it had when the session started; the settings file stays).
    void relaunch();

    /// Changes the frame size in pixels (a window the runner has resized itself); false
    /// (logged) when not positive. A change of size is recorded.
    bool setFrameSize(int pixelsWide, int pixelsHigh);
    /// Resizes the GL context's frame and then the view's (the headless runner's context has
    /// a frame of its own); false (logged) when the context cannot.
    bool resizeFrame(int pixelsWide, int pixelsHigh);
    /// Writes the last frame drawn as a PNG at `path` (any writable path). False, with the
    /// reason in `error`, without a renderer, before the first frame, or when writing fails.
    bool saveScreenshot(const std::string& path, std::string* error);

    GameApplication& application() { return *app_; }
    RunnerHost& host() { return host_; }
    /// The current screen's name (screen_name.h).
    std::string_view screenName() const;
    /// How often each screen was entered, by name.
    const std::map<std::string, long, std::less<>>& screenVisits() const { return visits_; }
    /// Launches so far (1 after start).
    int launchCount() const { return launches_; }

    /// Queues a touch of finger `id` at `viewPoint` (pixels of the frame, y down) on the director.
    /// Only finger 0 is recorded.
    void queueTouch(petal::TouchPhase phase, int id, petal::Vec2 viewPoint);
    /// Queues the back key.
    void queueKeyBack();
    /// The app leaves / returns to the screen.
    void enterBackground();
    void enterForeground();

    /// Records from now on into `path` (header: the seed, the current frame size, the
    /// language and the missing host methods). False, with the reason in `error`, when the
    /// file cannot be written.
    bool startRecording(const std::string& path, std::string* error);
    /// Ends the recording; false when any of its writes failed.
    bool stopRecording() { return recorder_.close(); }
    bool isRecording() const { return recorder_.isOpen(); }

    /// Seconds of the director's clock.
    double clockSeconds() const;
    /// Writes event `event` with `fields` to the trace (nothing without one).
    void trace(std::string_view event, const JsonLine& fields = JsonLine());
    /// Writes an "audio" event for `record`.
    void traceAudio(const petal::AudioRecord& record);

  private:
    void installObservers();
    void removeObservers();
    void onLogLine(const petal::LogLine& line);
    void launch();
    void noteScreen();
    void traceFrame(double frameMs);
    void resetAudio();

    GameSessionDesc desc_;
    petal::AudioEngine& audio_;
    std::unique_ptr<petal::Clock> clock_;
    RunnerHost host_;
    TraceWriter trace_;
    SessionRecorder recorder_;
    petal::GlContext* context_ = nullptr;  ///< not owned
    std::unique_ptr<petal::Renderer> renderer_;
    std::unique_ptr<GameApplication> app_;
    const void* lastScreen_ = nullptr;
    std::map<std::string, long, std::less<>> visits_;
    int launches_ = 0;
    float freshMusicVolume_ = 1.0f;  ///< the audio engine's volumes when the session started
    float freshEffectsVolume_ = 1.0f;
    bool inLogSink_ = false;
    bool logging_ = false;
    bool servicesInstalled_ = false;
};

}  // namespace runner
