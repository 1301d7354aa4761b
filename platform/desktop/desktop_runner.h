// desktop_runner.h - `nailart`: the game in an SDL2 window, played with mouse, touch and keys.
//
// A portrait window (window_fit.h) with an OpenGL ES 2.0 context (gl_context_sdl.h), the real
// time clock and real sound (audio_sdl.h). The design area is stretched over the whole window,
// as on a phone; a resized window stretches it again. Input: the left mouse button and touch
// screen fingers become touches; Escape, Backspace and a keyboard's Back key are the device's
// back key. Losing the focus or being minimised sends the app to the background (the loop
// waits for events, drawing nothing); getting the focus back or being restored returns it.
// The window closes when the player closes it, or when the game hands the back key to the
// host on the splash or home screen. Shared pictures land in the pictures directory, and the
// host's share-done callback follows each share.
#pragma once

#include "common/runner_options.h"

namespace runner {

/// Runs the desktop window; returns the process exit status: 0 closed normally, 2 bad
/// options (no asset pack), 3 no display, window, GL context or data directory.
int runDesktop(const RunnerOptions& options);

}  // namespace runner
