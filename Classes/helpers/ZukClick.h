// ZukClick.h - the first steps of a button handler: the sound stop, the click and the lock.
//
// Every button plays a click; most first stop the effects still running (a phrase of the screen,
// an earlier click), and buttons that lead away or start something lengthy lock themselves so a
// second tap cannot run the handler twice. The handler starts with one call saying which:
//
//     void HomeScreen::fun_PlayAction(petal::Ref* sender) {
//         ...
//         ZukClick(kZukButtonClick);
#pragma once

namespace petal {
class Ref;
}

/// The click a button makes.
struct ZukClickSpec {
    const char* sound = "Button.ogg";  ///< the effect played (once)
    bool stopsEffectsFirst = true;     ///< every running effect stops before the click
    bool disablesButton = false;       ///< the sender (a menu item) is disabled
};

/// "Button.ogg" after stopping every effect: what most buttons do.
inline constexpr ZukClickSpec kZukButtonClick{};

/// Stops the effects (click.stopsEffectsFirst), plays click.sound and disables `sender` when it
/// is a menu item and click.disablesButton. Returns the click's effect id (0 when none played).
unsigned ZukClick(const ZukClickSpec& click, petal::Ref* sender = nullptr);
