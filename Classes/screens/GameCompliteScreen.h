// GameCompliteScreen.h - the last screen of the design flow: the finished picture and a replay
// button.
//
// Shows "Image_Save.png" of the writable directory (the latest photograph) centred at (384, 462),
// stretched vertically by 1.13. The texture cache is emptied first, so a file rewritten under
// that name since an earlier showing is read afresh from storage. Without the file the screen
// shows an empty sprite and the replay button only. Replay (with "Button.ogg") and the back key
// (after stopping all effects, silently) lead to a new home screen. Touches are only recorded.
#pragma once

#include "petal/layer.h"

namespace petal {
class Menu;
class MenuItemImage;
class Scene;
class Sprite;
}  // namespace petal

class GameCompliteScreen : public petal::Layer {
  public:
    /// A new scene holding a new game complete screen.
    static petal::Scene* scene();
    /// A new game complete screen, autoreleased; null if it cannot be initialised.
    static GameCompliteScreen* create();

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
    petal::MenuItemImage* replayItem() const { return replayItem_; }

    /// Use create(); public so that the engine's factory can allocate the class.
    GameCompliteScreen() = default;

  private:
    void recordTouch(const petal::TouchSet& touches, const char* phase);

    petal::Vec2 location_;
    petal::Sprite* picture_ = nullptr;
    petal::MenuItemImage* replayItem_ = nullptr;
    petal::Menu* replayMenu_ = nullptr;
};
