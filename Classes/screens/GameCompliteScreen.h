// GameCompliteScreen.h - the last screen of the design flow: the finished picture and a replay
// button.
//
// Shows "Image_Save.png" of the writable directory (the latest photograph) centred at (384, 462),
// stretched vertically by 1.13. The picture is read afresh from storage (loadPhotograph drops
// the cached one first), so a file rewritten under that name since an earlier showing shows its
// new content; the rest of the cache is left alone, since the outgoing screen still holds its
// atlas pages and a new cache would fill pages of its own beside them. Without the file, or with
// one that is refused or does not decode (logged), the screen shows an empty sprite and the
// replay button only.
// Replay (with "Button.ogg") and the back key (after stopping all effects, silently) lead to a new
// home screen. Touches are only recorded.
#pragma once

#include "helpers/ZukScreen.h"

namespace petal {
class Sprite;
}

class GameCompliteScreen : public ZukScreen<GameCompliteScreen> {
  public:
    /// Builds the screen; false only if the layer cannot be initialised.
    bool init() override;

    /// Replay: "Button.ogg", then a new home screen.
    void replayGame(petal::Ref* sender);

    void touchesBegan(const petal::TouchSet& touches) override;
    void touchesMoved(const petal::TouchSet& touches) override;
    void touchesEnded(const petal::TouchSet& touches) override;
    void keyBackClicked() override;

    /// The picture sprite (empty when there was no picture file); owned by the layer.
    petal::Sprite* pictureSprite() const { return picture_; }
    petal::MenuItemImage* replayItem() const { return replay_.item; }

    /// Use create(); public so that the engine's factory can allocate the class.
    GameCompliteScreen() = default;

  private:
    // Keeps the touch point in engine (not layer) coordinates, with a Debug line.
    void recordEngineTouch(const petal::TouchSet& touches, const char* phase);

    petal::Vec2 location_;
    petal::Sprite* picture_ = nullptr;
    ZukPlacedButton replay_;
};
