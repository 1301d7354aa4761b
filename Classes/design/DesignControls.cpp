/*
 * Holds the undo, home and back-key behaviour that the design screens share. The functions keep no
 * state of their own: they work on the screen, button, undo steps and chooser pointer passed in,
 * and on the shared isOpenMore flag.
 */
#include "design/DesignControls.h"

#include "design/UndoStack.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukNavigation.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "petal/layer.h"
#include "petal/log.h"
#include "petal/menu_item.h"
#include "state/SharedState.h"

namespace {
constexpr ZukClickSpec kHomeClick{.disablesButton = true};
}

void showUndoable(petal::MenuItem* item, bool anything) {
    if (item != nullptr) {
        item->setOpacity(anything ? 255 : kUndoDimmed);
    }
}

bool undoWithClick(UndoStack& steps, petal::MenuItem* button) {
    if (steps.isEmpty()) {
        return false;
    }
    ZukClick({.stopsEffectsFirst = false});
    steps.undo();
    petal::logInfo("undo", "a step taken back, %d left", steps.size());
    // The stack is asked again after the undo, so taking back the last step dims the button at
    // once.
    showUndoable(button, !steps.isEmpty());
    return true;
}

void leaveDesignScreenForHome(petal::Layer* screen, petal::Ref* homeItem) {
    ZukClick(kHomeClick, homeItem);
    screen->setTouchEnabled(false);
    screen->setKeypadEnabled(false);
    ZukNavigation::presentScreenNamed("HomeScreen");
}

void designScreenBackKey(petal::Layer* screen, MiniGame_LevelScreen*& chooser) {
    if (isOpenMore == 1) {
        isOpenMore = 0;
        // The pointer names a chooser of this screen only while it is still one of its children.
        if (chooser != nullptr && chooser->parent() == screen) {
            MiniGame_LevelScreen* open = chooser;
            // The chooser pointer is a reference to the caller's own variable. It is cleared
            // before the removal, so it never names a chooser that removeChild has let go.
            chooser = nullptr;
            screen->removeChild(open, true);
        }
        return;
    }
    ZukNavigation::presentScreenNamed("HomeScreen");
}
