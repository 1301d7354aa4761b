// desktop_runner.h - `nailart`: the game in an SDL2 window, played with mouse, touch and keys.
//
// A portrait window titled with the game's name and showing its icon (window_icon.h), with an
// OpenGL ES 2.0 context (gl_context_sdl.h), the real time clock and real sound (audio_sdl.h).
// The game keeps its 3:4 shape in a window of any shape, between black bars (window_fit.h);
// F11 switches full screen on and off (key_action.h). Input: the left mouse button and touch
// screen fingers become touches, unless they start on a bar; Escape, Backspace and a
// keyboard's Back key are the device's back key. Losing the focus or being minimised sends
// the app to the background (the loop waits for events, drawing nothing); getting the focus
// back or being restored returns it. With --record the session is written as a script
// (session_recorder.h) and runs on the fixed 1/60 s clock; touch screen fingers other than
// the mouse are then ignored, and touches and back keys reach the game one a frame.
// Two windows may run at once on one data directory: the settings store writes its file
// whole and atomically, so each start reads one window's settings or the other's.
// The window closes when the player closes it, or when the game hands the back key to the
// host on the splash or home screen. Shared pictures land in the pictures directory, a notice
// in the window names the copy, and the host's share-done callback follows each share. Message
// boxes (that one and any the game shows) are such notices (window_notice.h), from the frame
// after the one that raised them.
#pragma once

#include "common/runner_options.h"

namespace runner {

/// Runs the desktop window; returns the process exit status: 0 closed normally, 2 bad
/// options (no asset pack), 3 no display, window, GL context or data directory.
int runDesktop(const RunnerOptions& options);

}  // namespace runner
