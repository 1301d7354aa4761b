// script.h - the headless runner's script: one command a line, read and checked before it runs.
//
// Commands (`#` starts a comment, blank lines are skipped, words are separated by blanks):
//   wait SECONDS                 run frames for SECONDS of clock time (0..3600), rounded to
//                                whole frames of the fixed 1/60 s clock
//   wait N frames                run N frames (0..216000), as recordings write their waits
//   tap X Y                      finger down, a frame, finger up, a frame
//   down X Y | move X Y | up X Y one touch event, then a frame
//   drag X1 Y1 X2 Y2 [STEPS]     down at 1, STEPS moves (1..1000, default 10) to 2, up at 2;
//                                a frame after each event
//   back                         the back key, then a frame
//   background | foreground      the app leaves / returns to the screen (no frame)
//   relaunch                     the app is opened again after it finished (no frame;
//                                game_session.h); a script goes on past the finish into it
//   host CALLBACK [ARG]          the host calls the game back (runner_host.h lists them)
//   frame WxH                    the frame becomes W x H pixels, 1..8192 a side (no frame)
//   shot FILE.png                a screenshot into the shots directory (a bare file name)
//   open CLASS                   replace the running screen by a new CLASS screen, then a frame
//                                (screen_factory.h lists the classes)
//   expect scene CLASS           the current screen's class must be CLASS
//   expect layer CLASS           a layer of class CLASS (a pop-up) must be shown on the current
//                                screen: visible, not scaled to 0, inside the window
//                                (screen_name.h)
//   expect no layer CLASS        no layer of class CLASS is shown there (a pop-up has closed)
// CLASS is a name of the game's screen list (app/ScreenList.h); a name that is not listed is
// accepted here (the list grows with the game) and every `expect` on it fails when played.
// Coordinates are design units, y up, finite and within +-100000. The whole script is checked
// before anything runs, so a bad line 40 does not play lines 1..39; the first bad line is
// reported with its number and why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "petal/geometry.h"

namespace runner {

enum class ScriptOp {
    Wait,
    Tap,
    Down,
    Move,
    Up,
    Drag,
    Back,
    Background,
    Foreground,
    Relaunch,
    Host,
    Frame,
    Shot,
    Open,
    ExpectScene,
    ExpectLayer,
    ExpectNoLayer,
};

/// True for the three `expect` commands.
constexpr bool isExpectation(ScriptOp op) {
    return op == ScriptOp::ExpectScene || op == ScriptOp::ExpectLayer ||
           op == ScriptOp::ExpectNoLayer;
}

/// One checked command.
struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;          ///< 1-based line number in the script
    std::string text;      ///< the command as written, without comment and outer blanks
    double seconds = 0.0;  ///< wait, as written (N / 60 for the frames form)
    int frames = 0;        ///< wait: the frames it runs
    petal::Vec2 from;      ///< tap, down, move, up, and the start of a drag (design units)
    petal::Vec2 to;        ///< the end of a drag
    int steps = 0;         ///< moves of a drag
    int frameWidth = 0;    ///< frame: the new size in pixels
    int frameHeight = 0;
    std::string name;               ///< host callback, shot file name, screen or expected class
    std::vector<std::string> args;  ///< host callback argument (zero or one)
};

/// What a script may use.
struct ScriptRules {
    /// `shot` is allowed only when the runner has a shots directory.
    bool shotsAllowed = false;
};

/// The commands, or the first error.
struct ScriptParse {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;  ///< 1-based; 0 when the error is not on a line
    std::string error;  ///< empty when the script is sound

    bool ok() const { return error.empty(); }
};

/// Longest line accepted, in bytes.
inline constexpr size_t kMaxScriptLineBytes = 4096;
/// Largest script accepted, in bytes.
inline constexpr size_t kMaxScriptBytes = 16u << 20;

/// Checks `text` line by line under `rules`.
ScriptParse parseScript(std::string_view text, const ScriptRules& rules);

/// The options a recording's header names (session_recorder.h), as command-line arguments:
/// each leading comment line "# seed: N", "# frame: WxH", "# lang: CODE" or
/// "# host-missing: LIST" gives {"--seed", "N"} and so on, in order. The header ends at the
/// first line that is not a comment; other comments in it are skipped.
std::vector<std::string> scriptHeaderArguments(std::string_view text);

/// Reads a script file ("-": standard input) into `text`. False, with the reason in `error`,
/// when it cannot be read or is larger than kMaxScriptBytes.
bool readScriptFile(const std::string& path, std::string* text, std::string* error);

}  // namespace runner
