// headless_runner.h - `nailart --headless`: the game without a display, scripted and traced.
//
// Renders into an offscreen frame of an EGL surfaceless context (petal/runner/gl_context.h) with a
// fixed 1/60 s clock and an audio recorder, so every run of the same script, seed and frame
// gives the same frames and the same trace. Order of play: the launch (the splash screen), the
// script, the monkey, then --quit-after seconds; --screenshot is written at the end.
// Without --data a new temporary data directory is made (and named on standard error), so a
// run never touches a player's own files; shared pictures go to its "shared" folder.
// The GL driver loads on a thread of its own while the session prepares (GameSession::prepare);
// the context is made once both are done. With --stats, the first frame is followed by a
// "launched" trace line: the wall time from the runner's start to the end of that frame
// ("total_ms") and its parts, the session's preparation and start up to the splash screen
// ("session_ms"), the GL context (the rest of the driver's loading, if any, and the context
// itself, "gl_ms") and the first frame ("first_frame_ms").
#pragma once

#include "common/runner_options.h"

namespace runner {

/// Runs the headless player; returns the process exit status: 0 done, 1 an expect failed,
/// 2 bad options or an unreadable script (reason and line on standard error), 3 the runner
/// could not start (no GL context, no renderer, unwritable trace or screenshot).
int runHeadless(const RunnerOptions& options);

}  // namespace runner
