// DesignControls.h - what the three design screens share at the top right, and their back key.
//
// Phase1 and Phase2 have the home button; Phase1 and Design_Portrait a forward arrow (the back
// arrow picture mirrored left to right, so it points forward); Phase2 the back arrow. Each is an
// image button alone in its own menu at z-order 100. The home button's action and the back-key
// rule are the same on every design screen:
//   home: the button disables itself, every effect stops and "Button.ogg" plays, the screen
//         takes no more touches or back presses, and a new home screen replaces the scene;
//   back: with a mini-game chooser flagged open (isOpenMore 1) the key only clears the flag and
//         removes the screen's recorded chooser; otherwise a new home screen replaces the scene.
// Phase2 and Design_Portrait also have the undo button at the top left (UndoStack.h), dimmed while
// there is nothing to take back; a tap on it then does nothing, not even a click.
// Nothing of the nail design state is saved or cleared here: the home screen clears what it must
// when it is built.
#pragma once

#include <cstdint>

#include "helpers/ZukLayout.h"

namespace petal {
class Layer;
class MenuItem;
class Ref;
}  // namespace petal
class MiniGame_LevelScreen;
class UndoStack;

/// Where a forward arrow parks before its screen photographs itself.
inline constexpr petal::Vec2 kDesignButtonParked{100000000.0f, 100000000.0f};

/// The home button of Phase1 and Phase2.
inline constexpr ZukButtonSpec kDesignHomeButton{"Setting_home.png",     nullptr, {650.0f, 850.0f},
                                                 ZukStretch(1.0f, 0.8f), 100,     1001};
/// The forward arrow of Phase1 (on to the portrait).
inline constexpr ZukButtonSpec kPhase1ForwardArrow{
    "Setting_prev.png", nullptr, {650.0f, 750.0f}, ZukStretch(-1.0f, 0.8f), 100, 1002};
/// The forward arrow of Design_Portrait (on to the game complete screen).
inline constexpr ZukButtonSpec kPortraitForwardArrow{
    "Setting_prev.png", nullptr, {650.0f, 850.0f}, ZukStretch(-1.0f, 0.8f), 100, 1001};
/// The back arrow of Phase2 (back to Phase1).
inline constexpr ZukButtonSpec kPhase2BackArrow{
    "Setting_prev.png", nullptr, {650.0f, 750.0f}, ZukUniform(), 100};

/// The undo button of Phase2 and Design_Portrait: 64 units across.
inline constexpr ZukButtonSpec kDesignUndoButton{"Undo.png",   nullptr, {90.0f, 985.0f},
                                                 ZukUniform(), 100,     1003};
/// The undo button's opacity while there is nothing to undo.
inline constexpr uint8_t kUndoDimmed = 100;

/// Shows the undo button `item` bright when `anything` is there to undo, else dimmed.
void showUndoable(petal::MenuItem* item, bool anything);
/// The undo button's action on `steps`: with a step to take back, the click and the undo, then
/// the button shown as it now stands; true when a step was taken back. With none, nothing at all.
bool undoWithClick(UndoStack& steps, petal::MenuItem* button);
/// The home button's action for `screen`; `homeItem` is the button (the handler's sender).
void leaveDesignScreenForHome(petal::Layer* screen, petal::Ref* homeItem);
/// The back-key rule for `screen`, whose recorded chooser is `chooser` (miniGame2, 3 or 4).
void designScreenBackKey(petal::Layer* screen, MiniGame_LevelScreen*& chooser);
