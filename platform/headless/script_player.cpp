/*
 * Plays checked commands one after another on a session, turning each into queued input, frames,
 * host calls or a test of what is on screen. play() traces a command, lets run() carry it out, and
 * then looks at whether the game has asked to finish. run() returns false to stop the script and
 * fills in the outcome before it does: status 1 for an expectation that failed, 3 for a frame size
 * or screenshot that could not be made. The commands are trusted to come from the parser, which
 * has already checked ranges and names.
 */
#include "headless/script_player.h"

#include "app/GameApplication.h"
#include "app/ScreenList.h"
#include "common/game_session.h"
#include "common/screen_factory.h"
#include "common/screen_name.h"
#include "headless/design_touch.h"
#include "helpers/ZukNavigation.h"
#include "petal/director.h"

namespace runner {
// Keeps a reference to the session, which must outlive the player; the two strings are taken over.
ScriptPlayer::ScriptPlayer(GameSession& session, std::string scriptName, std::string shotsDirectory)
    : session_(session),
      scriptName_(std::move(scriptName)),
      shotsDirectory_(std::move(shotsDirectory)) {}

std::string ScriptPlayer::where(const ScriptCommand& command) const {
    return scriptName_ + ":" + std::to_string(command.line) + ": ";
}

ScriptOutcome ScriptPlayer::play(const std::vector<ScriptCommand>& commands) {
    ScriptOutcome outcome;
    for (size_t i = 0; i < commands.size(); ++i) {
        const ScriptCommand& command = commands[i];
        // Traced before it runs, so a command that fails is the last script entry in the trace.
        session_.trace(
            "script",
            JsonLine().addInteger("line", command.line).addString("command", command.text));
        if (!run(command, outcome)) {
            return outcome;
        }
        // A finished app goes on only if the very next command is `relaunch`; with even a `wait`
        // in between, the script ends here.
        const bool relaunched = i + 1 < commands.size() && commands[i + 1].op == ScriptOp::Relaunch;
        if (!session_.host().finishRequested() || relaunched) {
            continue;
        }
        outcome.appFinished = true;
        // Commands left over after a finish are dropped quietly, unless an expectation is among
        // them: the first such one fails the run, so a script cannot pass with checks it never
        // made. Without one, the outcome keeps its status and only records that the app finished.
        for (size_t k = i + 1; k < commands.size(); ++k) {
            if (isExpectation(commands[k].op)) {
                outcome.status = 1;
                outcome.message = where(commands[k]) + "'" + commands[k].text +
                                  "' cannot hold: the app finished at line " +
                                  std::to_string(command.line) + " (back key on " +
                                  session_.host().finishedOn() + ")";
                return outcome;
            }
        }
        return outcome;
    }
    return outcome;
}

bool ScriptPlayer::run(const ScriptCommand& command, ScriptOutcome& outcome) {
    switch (command.op) {
        case ScriptOp::Wait:
            // Uses the frame count, which the parser fills in for both forms of `wait`; the
            // seconds play no part here.
            session_.runFrames(command.frames);
            return true;
        case ScriptOp::Tap:
            queueDesignTouch(session_, petal::TouchPhase::Began, command.from);
            session_.runFrame();
            // The finger lifts only after a frame has run with it down, so the two events fall
            // into separate frames.
            queueDesignTouch(session_, petal::TouchPhase::Ended, command.from);
            session_.runFrame();
            return true;
        case ScriptOp::Down:
        case ScriptOp::Move:
        case ScriptOp::Up: {
            const petal::TouchPhase phase = command.op == ScriptOp::Down ? petal::TouchPhase::Began
                                            : command.op == ScriptOp::Move
                                                ? petal::TouchPhase::Moved
                                                : petal::TouchPhase::Ended;
            queueDesignTouch(session_, phase, command.from);
            session_.runFrame();
            return true;
        }
        case ScriptOp::Drag: {
            queueDesignTouch(session_, petal::TouchPhase::Began, command.from);
            session_.runFrame();
            for (int step = 1; step <= command.steps; ++step) {
                // The parser guarantees at least one step, so this never divides by zero. From x
                // 100 to 300 in 4 steps the moves go to 150, 200, 250 and 300; the finger then
                // lifts at the end point.
                const float f = static_cast<float>(step) / static_cast<float>(command.steps);
                queueDesignTouch(session_, petal::TouchPhase::Moved,
                                 command.from + (command.to - command.from) * f);
                session_.runFrame();
            }
            queueDesignTouch(session_, petal::TouchPhase::Ended, command.to);
            session_.runFrame();
            return true;
        }
        case ScriptOp::Back:
            session_.queueKeyBack();
            session_.runFrame();
            return true;
        case ScriptOp::Background:
            // Runs no frame, so what follows from it in the game's frames waits for the next
            // command that runs one; the same goes for `foreground`, `relaunch` and `host`.
            session_.enterBackground();
            return true;
        case ScriptOp::Foreground:
            session_.enterForeground();
            return true;
        case ScriptOp::Relaunch:
            session_.relaunch();
            return true;
        case ScriptOp::Host:
            session_.host().playCallback(command.name, command.args);
            return true;
        case ScriptOp::Frame:
            if (!session_.resizeFrame(command.frameWidth, command.frameHeight)) {
                outcome.status = 3;
                outcome.message = where(command) + "'" + command.text + "': the GL context cannot";
                return false;
            }
            return true;
        case ScriptOp::Shot: {
            // The name is a bare file name by the parser's check, so joining it with a slash stays
            // within the directory.
            const std::string path = shotsDirectory_ + "/" + command.name;
            std::string error;
            if (!session_.saveScreenshot(path, &error)) {
                outcome.status = 3;
                outcome.message = where(command) + "cannot write " + path + ": " + error;
                return false;
            }
            // Reached only once the picture is written, so each "shot" entry in the trace stands
            // for a saved file.
            session_.trace("shot", JsonLine().addString("path", path));
            return true;
        }
        case ScriptOp::Open:
            ZukNavigation::presentView(makeScreenScene(command.name));
            // Gives the new screen a frame before the next command, which may be an `expect` on
            // it.
            session_.runFrame();
            return true;
        case ScriptOp::ExpectScene: {
            const std::string_view screen = session_.screenName();
            if (screen == command.name) {
                return true;
            }
            outcome.status = 1;
            outcome.message = where(command) + "'" + command.text + "' failed: the screen is " +
                              (screen.empty() ? std::string("(none)") : std::string(screen));
            return false;
        }
        case ScriptOp::ExpectLayer:
        case ScriptOp::ExpectNoLayer: {
            // An unlisted class is never found, so neither form can be checked: both fail,
            // lest a misspelt pop-up pass for closed.
            const bool listed = findScreenEntry(command.name) != nullptr;
            const bool wanted = command.op == ScriptOp::ExpectLayer;
            // Both forms share one test: the layer's presence must equal what is wanted. For
            // `expect no layer`, `wanted` is false, so the command holds when the lookup returns
            // false.
            if (listed && screenShowsLayerNamed(command.name) == wanted) {
                return true;
            }
            outcome.status = 1;
            std::string why;
            if (!listed) {
                why = command.name + " is not in the screen list";
            } else {
                why = wanted ? "no such layer shown on " : "such a layer is shown on ";
                why += session_.screenName();
            }
            outcome.message = where(command) + "'" + command.text + "' failed: " + why;
            return false;
        }
    }
    // Each case above returns by itself; this only gives the function a value after the switch.
    return true;
}

}  // namespace runner
