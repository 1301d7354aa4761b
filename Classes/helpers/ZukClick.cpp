/*
 * Stops the running effects if asked, plays the click and then disables the sender if asked;
 * stopping after playing would cut off the click itself.
 */
#include "helpers/ZukClick.h"

#include "helpers/ZukSound.h"
#include "petal/menu_item.h"

unsigned ZukClick(const ZukClickSpec& click, petal::Ref* sender) {
    if (click.stopsEffectsFirst) {
        ZukSound::stopAllEffects();
    }
    const unsigned id = ZukSound::playEffect(click.sound);
    if (click.disablesButton) {
        if (auto* item = dynamic_cast<petal::MenuItem*>(sender)) {
            item->setEnabled(false);
        }
    }
    return id;
}
