// headless_runner.h - `nailart --headless`: the game without a display, scripted and traced.
//
// Renders into an offscreen frame of an EGL surfaceless context (petal/runner/gl_context.h) with a
// fixed 1/60 s clock and an audio recorder, so every run of the same script, seed and frame
// gives the same frames and the same trace. Order of play: the launch (the splash screen), the
// script, the monkey, then --quit-after seconds; --screenshot is written at the end.
// Without --data a new temporary data directory is made (and named on standard error), so a
// run never touches a player's own files; shared pictures go to its "shared" folder.
#pragma once

#include "common/runner_options.h"

namespace runner {

/// Runs the headless player; returns the process exit status: 0 done, 1 an expect failed,
/// 2 bad options or an unreadable script (reason and line on standard error), 3 the runner
/// could not start (no GL context, no renderer, unwritable trace or screenshot).
int runHeadless(const RunnerOptions& options);

}  // namespace runner
