// window_notice.h - a message box shown inside the desktop window: a band across the top of the
// game with the title and the text, for a few seconds.
//
// The phone's host shows the engine's message boxes as dialogs of its own. A desktop may have no
// dialog to offer (SDL's X11 one needs the X server's core fonts, which many desktops and Xvfb
// lack), so the window draws the notice itself, over the running scene: it goes with the scene
// when the screen changes, takes no touches (the game goes on under it, taps reach it as before)
// and removes itself after kNoticeSeconds. Only the window shows it: a headless replay of a
// window's recording has no notice in its frames.
#pragma once

#include <string>

namespace petal {
class Node;
}

namespace runner {

/// Seconds a notice shows before it fades out.
inline constexpr float kNoticeSeconds = 5.0f;
/// Seconds of the fade.
inline constexpr float kNoticeFadeSeconds = 0.5f;

/// Lays the notice of `title` and `text` over the running scene (design units, the band at the
/// top of the window; long text wraps). Returns the band, owned by the scene, or null (logged)
/// when no scene runs.
petal::Node* showWindowNotice(const std::string& title, const std::string& text);

}  // namespace runner
