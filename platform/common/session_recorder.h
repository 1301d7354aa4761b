// session_recorder.h - writes a played session as a script the headless runner replays.
//
// The recording is in the script language (headless/script.h), so that
//   nailart --headless --script FILE
// makes the same calls on the game in the same frames: the same trace and the same pictures.
// A comment header names what the replay must set up the same way; the headless runner reads
// it (scriptHeaderArguments in headless/script.h) unless its own options say otherwise:
//   # nailart recording: replay with nailart --headless --script FILE
//   # seed: 1234
//   # frame: 600x800
//   # lang: en
//   # host-missing: showMore,hideMore     (only when some are missing)
// Then, in the order they happened:
//   wait N frames          frames run with no input (the fixed 1/60 s clock)
//   down|move|up X Y       a touch of the single finger, in design units (y up), then a frame
//   back                   the back key, then a frame
//   background|foreground  the app leaving / returning to the screen (no frame)
//   relaunch               the app opened again after it finished (the monkey does it)
//   frame WxH              the frame resized to W x H pixels (a window resized; no frame)
//   host CALLBACK [ARG]    a host callback into the game (no frame)
// A touch or back key runs the frame after it, as the script's commands do, so a runner that
// records feeds the game at most one of them a frame (the desktop runner holds the rest back
// for the next frames). A touch point is written in the fewest digits that a replay at the
// same frame size turns into view pixels and back into the very design point the game saw.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "petal/geometry.h"
#include "petal/touch.h"
#include "petal/view.h"

namespace runner {

/// What the header of a recording holds.
struct RecordingHeader {
    uint64_t seed = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    std::string languageCode;
    std::vector<std::string> missingHostMethods;
};

class SessionRecorder {
  public:
    SessionRecorder() = default;
    ~SessionRecorder() { close(); }
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// Creates `path` and writes the header. False, with the reason in `error`, when it cannot.
    bool open(const std::string& path, const RecordingHeader& header, std::string* error);
    bool isOpen() const { return file_ != nullptr; }
    /// Writes the frames still unwritten and closes the file; false when a write failed.
    bool close();

    /// A touch of finger 0 at `viewPoint` (pixels, y down) of `view`, written in design units.
    void touch(petal::TouchPhase phase, petal::Vec2 viewPoint, const petal::View& view);
    void back() { inputLine("back"); }
    void background() { instantLine("background"); }
    void foreground() { instantLine("foreground"); }
    void relaunch() { instantLine("relaunch"); }
    /// The frame became `pixelsWide` x `pixelsHigh` (a resized window).
    void frameSize(int pixelsWide, int pixelsHigh);
    void hostCallback(std::string_view name, const std::vector<std::string>& args);
    /// A frame has run.
    void frameDone();

    /// The shortest text of `value` that reads back as `value` (a float).
    static std::string shortest(float value);

  private:
    void inputLine(std::string line);
    void instantLine(std::string_view line);
    void writeIdle();
    void write(std::string_view line);

    FILE* file_ = nullptr;
    bool failed_ = false;
    long idleFrames_ = 0;
    std::string pendingInput_;  ///< written once its frame has run
};

}  // namespace runner
