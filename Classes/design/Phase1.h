// Phase1.h - the first design screen: the hand on its background, five nails, rings, and the
// bar of five categories that open the option panels.
//
// Built afresh from the nail design state (NailDesignState.h) every time it is entered. The hand
// shows, per finger, the plain small nail of the chosen shape or, for a painted finger, the nail
// cut out of its "Nail_Painted%d.png" with the shape's mask (NailCut.h); the ring worn on it; and
// any ready-made art over the whole hand. A finger hint pulses over one random nail.
//
// Touches are compared with the sprites' boxes in window design units, list after list, in this
// order: bottom buttons (open a category), background, hand and nail-shape thumbnails (change the
// hand at once, with a burst and a sound), the small nails (paint that finger on Phase2, or ask
// first with the reset pop-up when a ready-made art covers the hand), ring thumbnails (drag a
// ring onto a finger; the last one removes every ring) and ready-made thumbnails. While a ring is
// dragged the pulsing ring targets show on the fingers and the top-right buttons are parked.
//
// The home button leaves for a new home screen; the next arrow photographs the hand without
// buttons, bar, panels and hint into "Image_Save.png" (no alpha) and moves on to the portrait.
// The back key follows the design screens' rule (DesignControls.h).
//
// While the reset pop-up is open the screen under it keeps moving only where something pulses;
// the children drawn before the first that moves (the background, the hand, the nails, the bar)
// are drawn from one still picture (petal::StillPicture), the rest directly over it.
#pragma once

#include <array>

#include "design/OptionPanels.h"
#include "helpers/ZukScreen.h"
#include "petal/still_picture.h"

namespace petal {
class Layer;
class LabelTTF;
class Menu;
class MenuItemImage;
class ParticleSystem;
class Sprite;
}  // namespace petal

class Phase1 : public ZukScreen<Phase1> {
  public:
    /// Fingers, as the nail design state numbers them (1..5).
    static constexpr int kFingers = 5;
    /// The reset pop-up's item tags.
    static constexpr int kResetYesTag = 1;
    static constexpr int kResetNoTag = 2;

    /// Builds the screen; false only if the layer cannot be initialised.
    bool init() override;

    void visit(petal::Renderer& renderer, const petal::Affine& parentToWorld) override;
    void touchesBegan(const petal::TouchSet& touches) override;
    void touchesMoved(const petal::TouchSet& touches) override;
    void touchesEnded(const petal::TouchSet& touches) override;
    void touchesCancelled(const petal::TouchSet& touches) override;
    void keyBackClicked() override;

    // ---- Buttons ----------------------------------------------------------------------------

    /// Home button: on to a new home screen.
    void method_one(petal::Ref* sender);
    /// Next arrow: the photograph, then the portrait screen (nothing while the pop-up is open).
    void method_two(petal::Ref* sender);
    /// The reset pop-up's items, by tag: yes drops the ready-made art and paints the tapped
    /// finger; no closes the pop-up; the backdrop only swallows taps.
    void fetch_Reset_Tag(petal::Ref* sender);
    /// The option panel's arrows: the next or the previous page of the open category.
    void fun_Scroll_Panel_UPAction(petal::Ref* sender);
    void fun_Scroll_Panel_DOWNAction(petal::Ref* sender);

    /// Plays one of the five compliments, chosen by the random source.
    void appreciation_sound();

    // ---- The option panels, by kind ------------------------------------------------------------

    void Create_Panel_Background();
    void Create_Panel_Hand();
    void Create_Panel_Nail();
    void Create_Panel_Ring();
    void Create_Panel_ReadyNail();
    void Set_Panel_Background();
    void Set_Panel_Hand();
    void Set_Panel_Nail();
    void Set_Panel_Ring();
    void Set_Panel_ReadyNail();
    void Move_UP_Panel_Background();
    void Move_UP_Panel_Hand();
    void Move_UP_Panel_Nail();
    void Move_UP_Panel_Ring();
    void Move_UP_Panel_ReadyNail();
    void Move_DOWN_Panel_Background();
    void Move_DOWN_Panel_Hand();
    void Move_DOWN_Panel_Nail();
    void Move_DOWN_Panel_Ring();
    void Move_DOWN_Panel_ReadyNail();
    void Destroy_Panel_Background();
    void Destroy_Panel_Hand();
    void Destroy_Panel_Nail();
    void Destroy_Panel_Ring();
    void Destroy_Panel_ReadyNail();

    // ---- For tests and scripts (all owned by the layer) --------------------------------------

    petal::Sprite* backgroundSprite() const { return background_; }
    petal::Sprite* handSprite() const { return hand_; }
    /// Finger 1..5 (null for another number).
    petal::Sprite* smallNail(int finger) const;
    petal::Sprite* paintedNail(int finger) const;
    petal::Sprite* fingerRing(int finger) const;
    petal::Sprite* ringTarget(int finger) const;
    /// Bottom button 1..5 (null for another number).
    petal::Sprite* bottomButton(int category) const;
    petal::Sprite* bottomPanel() const { return bottomPanel_; }
    petal::Sprite* readymadeOverlay() const { return readymade_; }
    petal::Sprite* fingerHint() const { return hint_; }
    /// The reset pop-up, built the first time it opens (null before).
    petal::Layer* resetPopup() const { return resetPopup_; }
    /// True while the reset pop-up is fully open (its horizontal scale exactly 1).
    bool isResetPopupOpen() const;
    petal::MenuItemImage* homeItem() const { return home_.item; }
    petal::MenuItemImage* nextItem() const { return next_.item; }
    petal::Menu* homeMenu() const { return home_.menu; }
    petal::Menu* nextMenu() const { return next_.menu; }
    const OptionPanels& panels() const { return panels_; }
    /// The bottom button last tapped, 1..5; 0 before any.
    int currentCategory() const { return category_; }
    /// The picture the still part of the screen is drawn from under the open reset pop-up.
    const petal::StillPicture& stillPicture() const { return still_; }
    /// True while a ring thumbnail is being dragged.
    bool isDraggingRing() const { return ringDragging_ == 1; }
    petal::ParticleSystem* ringBurst() const { return ringBurst_; }

    /// Use create(); public so that the engine's factory can allocate the class.
    Phase1() = default;
    /// Lets go of the close-up's polish mask built while the screen idled (Phase2).
    ~Phase1() override;

  private:
    void buildPaintedNails();
    void buildHand();
    void buildRings();
    void buildBottomBar();
    void buildPanelFrame();
    void buildFingerHint();
    void buildResetPopup();
    void buildTopButtons();

    void openCategory(int category);
    bool touchBottomButtons(petal::Vec2 point);
    bool touchBackgrounds(petal::Vec2 point);
    bool touchHands(petal::Vec2 point);
    bool touchNailShapes(petal::Vec2 point);
    void touchSmallNails(petal::Vec2 point);
    bool touchRings(petal::Vec2 point);
    bool touchReadyNails(petal::Vec2 point);
    void dropRing(petal::Vec2 point, bool mayLand);
    void bounce(petal::Sprite* thumb, petal::Vec2 peak, petal::Vec2 rest);
    void showPlainNails(int shape);
    void hidePaintedNails();
    void putTopButtonsBack();
    void parkTopButtons();
    void setPhotographHidden(bool hidden);
    void resetYes(int tag);
    void resetNo(int tag);

    petal::Vec2 location_;
    int ringDragging_ = 0;
    int draggedRing_ = 0;
    int category_ = 0;

    petal::Sprite* background_ = nullptr;
    petal::Sprite* hand_ = nullptr;
    petal::ParticleSystem* backgroundBurst_ = nullptr;
    petal::ParticleSystem* handBurst_ = nullptr;
    petal::ParticleSystem* ringBurst_ = nullptr;
    std::array<petal::Sprite*, kFingers> paintedNails_{};
    std::array<petal::Sprite*, kFingers> smallNails_{};
    std::array<petal::Sprite*, kFingers> fingerRings_{};
    std::array<petal::Sprite*, kFingers> ringTargets_{};
    petal::Sprite* readymade_ = nullptr;
    petal::Sprite* bottomPanel_ = nullptr;
    std::array<petal::Sprite*, kFingers> bottomButtons_{};
    petal::Sprite* hint_ = nullptr;
    petal::StillPicture still_;
    petal::Layer* resetPopup_ = nullptr;
    ZukPlacedButton home_;
    ZukPlacedButton next_;
    OptionPanels panels_;
};
