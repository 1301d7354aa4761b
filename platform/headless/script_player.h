// script_player.h - plays a checked script (script.h) against a running game session.
//
// Input commands become touch and key events queued on the director, each followed by one
// frame, so a tap spans two frames (1/30 s) and a drag STEPS + 2. Coordinates are turned from
// design units (y up) into the view's pixels (y down) of the session's frame, so the director's
// own conversion back is exercised. The single finger has id 0. `shot` writes the last frame
// drawn into the shots directory. Each command is traced as {"ev":"script","line","command"}.
//
// Playing stops at the first `expect` that does not hold, or when the game hands the back key
// to the host on the splash or home screen (the app finishes) and the next command is not
// `relaunch`: later commands do not run, and an `expect` among them counts as failed, since it
// could not hold.
#pragma once

#include <string>
#include <vector>

#include "headless/script.h"

namespace runner {

class GameSession;

/// How a script ended.
struct ScriptOutcome {
    /// 0: ran to its end (or the app finished with no expect left), 1: an expect failed,
    /// 3: a screenshot could not be written.
    int status = 0;
    /// Why it stopped early, as "<script>:<line>: <what>"; empty when it ran to its end.
    std::string message;
    /// True when the app finished during the script.
    bool appFinished = false;
};

class ScriptPlayer {
  public:
    /// `scriptName` names the script in messages; `shotsDirectory` receives `shot` files.
    ScriptPlayer(GameSession& session, std::string scriptName, std::string shotsDirectory);

    /// Plays `commands` in order.
    ScriptOutcome play(const std::vector<ScriptCommand>& commands);

  private:
    bool run(const ScriptCommand& command, ScriptOutcome& outcome);
    std::string where(const ScriptCommand& command) const;

    GameSession& session_;
    std::string scriptName_;
    std::string shotsDirectory_;
};

}  // namespace runner
