// Phase2.h - the second design screen: one nail in close-up, painted, patterned and set with
// diamonds.
//
// Built afresh for the finger in selected_finger_for_paint. The finger's earlier picture
// "Nail_Painted%d.png", when the finger was painted, is only cut: it stays hidden under the
// opaque background (a plain background takes its place only when the background has no
// picture). Over the background, hand and nail lies,
// shown when the finger was painted before, that picture's nail cut; then a fresh window-sized
// paint canvas; then the nail container (drawn with the mask's erasing blend) with the pattern,
// up pattern and shading; then the polish mask, the scenery with a nail-shaped hole, so paint
// shows only on the nail. Diamonds, the bottom bar with five tabs, the option list of the open
// tab, the edit panel and the top-right controls lie above. A frame without input or a choice
// draws into no render texture.
//
// In the colour tabs (1, 2) every move of a finger stamps the brush into the canvas along the
// segment from its previous to its current place, one stamp a unit (CloseUpBrush.h), between one
// begin and one end of the canvas: all stamps of one move go out in one draw call. A touch landing
// on a diamond selects it (the one placed last wins among overlapping ones), shows the edit panel
// and drags it.
//
// The back arrow photographs the layer (without shading, edit panel or burst) into
// "Nail_Painted%d.png" (written in the background: Phase1 shows the new pixels from memory),
// marks the finger painted and returns to Phase1; a photograph that cannot be taken leaves the
// flag as it was and removes the old file, and so does a write that fails later (logged then)
// but for the flag: Phase1 then shows the painting from memory, later visits the plain nail. The
// home button and the back key follow the design screens' rule (DesignControls.h) and save
// nothing.
//
// The undo button at the top left takes back the last step (UndoStack.h): a stroke (one touch's
// paint), the clearing of the nail, a pattern or up-pattern choice, a diamond placed, moved or
// all removed, and a run of presses of one edit button on one diamond. A stroke's step keeps the
// canvas pixels of the stroke's box as they were (pens/CanvasRecorder.h). Undoing also forgets
// the last choice, so the item just taken back can be chosen again.
//
// The option lists' tables are in Phase2Tables.h; the lists are built in Phase2ListViews.cpp, the
// colour and pattern choices are in Phase2Choices.cpp, and the diamonds with the edit panel's
// buttons in Phase2Diamonds.cpp.
#pragma once

#include <array>

#include "design/Mask_For_Nail_Polish.h"
#include "design/UndoStack.h"
#include "design/pens/CanvasRecorder.h"
#include "design/pens/CloseUpBrush.h"
#include "helpers/ZukScreen.h"
#include "petal/ref_ptr.h"

namespace petal {
class Menu;
class MenuItemImage;
class ParticleSystem;
class RenderTexture;
class ScrollView;
class Sprite;
}  // namespace petal
class ZukBeganMenu2;

class Phase2 : public ZukScreen<Phase2> {
  public:
    /// The five tabs, as tags of their buttons and numbers of their lists.
    enum Tab { kColors = 1, kUpColors = 2, kPatterns = 3, kUpPatterns = 4, kDiamonds = 5 };
    static constexpr int kTabs = 5;
    /// Diamonds the screen has room for (indices 1..999); a further one is refused.
    static constexpr int kMaxDiamonds = 999;
    /// Entries of each list's item and menu arrays (indexed by tag; 0 unused).
    static constexpr int kListSlots = 50;
    /// The edit panel's button tags.
    enum EditTag { kRotate = 2, kZoomIn = 3, kZoomOut = 4, kRotateBack = 5, kDelete = 6 };

    /// Queues as idle work (helpers/ZukAhead.h) decoding the pictures the screen's build loads
    /// that the first design screen does not show, for the hand, shape and finger chosen when
    /// the work runs.
    static void prepareAhead();
    /// Queues as idle work building the polish mask for the background, hand and shape chosen
    /// when the work runs (nothing when the one built already fits them). The screen's build
    /// takes it instead of drawing it in its first frame, when it still fits the choices then.
    /// Needs a renderer when it runs; prepareAhead queues it last.
    static void preparePolishMaskAhead();
    /// Lets go of the polish mask built ahead: for the screen that queued it, as it goes.
    static void forgetPolishMaskAhead();
    /// Builds the screen; false only if the layer cannot be initialised.
    bool init() override;

    void touchesBegan(const petal::TouchSet& touches) override;
    void touchesMoved(const petal::TouchSet& touches) override;
    void touchesEnded(const petal::TouchSet& touches) override;
    void touchesCancelled(const petal::TouchSet& touches) override;
    void keyBackClicked() override;

    // ---- Buttons ----------------------------------------------------------------------------

    /// Tab button: opens its list (tag 1..5).
    void fetchBottomPanelTag(petal::Ref* sender);
    /// Edit panel button, by tag (EditTag), on the selected diamond.
    void fetchStickerActionTag(petal::Ref* sender);
    /// The list items' actions; the item's tag is the choice.
    void set_nail_color(petal::Ref* sender);
    void set_nail_up_color(petal::Ref* sender);
    void set_nail_pattern(petal::Ref* sender);
    void set_nail_up_pattern(petal::Ref* sender);
    void set_nail_diamond(petal::Ref* sender);
    /// Back arrow: the photograph, the painted flag and back to Phase1.
    void PreviousAction(petal::Ref* sender);
    /// Home button: on to a new home screen.
    void method_one(petal::Ref* sender);
    /// Undo button: takes the last step back; nothing at all when there is none.
    void undoAction(petal::Ref* sender);

    // ---- Option lists ------------------------------------------------------------------------

    void create_nail_color_scroll();
    void create_nail_up_color_scroll();
    void create_nail_pattern_scroll();
    void create_nail_up_pattern_scroll();
    void create_nail_diamond_scroll();
    /// Takes the five current lists out of the layer.
    void remove_all_scrollview();
    /// Plays one of the five compliments, chosen by the random source.
    void appreciation_sound();

    // ---- For tests and scripts (all owned by the layer) --------------------------------------

    int currentTab() const { return tab_; }
    int diamondCount() const { return diamondCount_; }
    int selectedDiamond() const { return selectedDiamond_; }
    int lastChoice() const { return lastChoice_; }
    bool isDragging() const { return dragging_ == 1; }
    /// Diamond 1..count (null for another number).
    petal::Sprite* diamond(int index) const;
    petal::Sprite* canvasPicture() const { return canvasPicture_; }
    petal::Sprite* earlierPainting() const { return earlierPainting_; }
    petal::RenderTexture* paintCanvas() const { return canvas_; }
    petal::Sprite* brush() const { return brush_; }
    petal::Sprite* nailContainer() const { return container_; }
    petal::Sprite* patternSprite() const { return pattern_; }
    petal::Sprite* upPatternSprite() const { return upPattern_; }
    petal::Sprite* shadingSprite() const { return shading_; }
    Mask_For_Nail_Polish* polishMask() const { return polish_.get(); }
    petal::Sprite* editPanel() const { return editPanel_; }
    petal::Sprite* editPreview() const { return preview_; }
    /// Edit button by tag 2..6 (null for another).
    petal::MenuItemImage* editButton(int tag) const;
    /// Tab button 1..5 (null for another).
    petal::MenuItemImage* tabButton(int tab) const;
    /// The list of `tab` shown now (null when another is shown), and its item of `tag`.
    petal::ScrollView* list(int tab) const;
    petal::MenuItemImage* listItem(int tab, int tag) const;
    petal::MenuItemImage* backArrow() const { return back_.item; }
    petal::Menu* homeMenu() const { return home_.menu; }
    petal::ParticleSystem* lastBurst() const { return lastBurst_; }
    petal::MenuItemImage* undoButton() const { return undoButton_.item; }
    petal::Menu* undoMenu() const { return undoButton_.menu; }
    const UndoStack& undoSteps() const { return undo_; }

    /// Use create(); public so that the engine's factory can allocate the class.
    Phase2() = default;

  private:
    struct OptionList;
    struct ShownList {
        petal::ScrollView* view = nullptr;
        std::array<petal::MenuItemImage*, kListSlots> items{};
        std::array<ZukBeganMenu2*, kListSlots> menus{};
    };

    /// The tag of a list item or button (0 for a sender that is not a node).
    static int tagOf(petal::Ref* sender);
    bool buildCanvasPicture(bool covered);
    void buildNailContainer();
    void buildBottomBar();
    void buildEditPanel();
    void buildBackArrow();
    void buildList(int tab, void (Phase2::*action)(petal::Ref*));
    /// The paint canvas and the brush, as the brush tool draws with them.
    StrokeKit strokeKit();
    void hideEditPanel();
    void parkTopButtons();
    void putTopButtonsBack();
    void bounce(petal::Node* item, float peak, float rest);
    void burst();
    void chooseColor(petal::Ref* sender, bool up);
    void choosePattern(petal::Ref* sender, bool up);
    void clearPaint();
    void addDiamond(int tag);
    void removeAllDiamonds();
    bool writeSnapshot();
    /// Puts the step of the touch under way on the undo stack (nothing when it changed nothing).
    void finishGesture();
    void pushStep(UndoStep step);
    /// What puts diamond `index` back where, as large and as turned as it is now.
    std::function<void()> diamondRestorer(int index);

    int tab_ = kColors;
    int diamondCount_ = 0;
    int selectedDiamond_ = 0;
    int lastChoice_ = 0;
    int dragging_ = 0;
    std::array<petal::Sprite*, kMaxDiamonds + 1> diamonds_{};

    petal::Sprite* canvasPicture_ = nullptr;
    petal::Sprite* earlierPainting_ = nullptr;
    petal::Sprite* background_ = nullptr;
    petal::Sprite* hand_ = nullptr;
    petal::Sprite* nail_ = nullptr;
    petal::RenderTexture* canvas_ = nullptr;
    petal::Sprite* brush_ = nullptr;
    CloseUpBrush brushTool_;
    petal::Sprite* container_ = nullptr;
    petal::Sprite* pattern_ = nullptr;
    petal::Sprite* upPattern_ = nullptr;
    petal::Sprite* shading_ = nullptr;
    petal::RefPtr<Mask_For_Nail_Polish> polish_;
    petal::Sprite* bottomPanel_ = nullptr;
    petal::Sprite* optionFrame_ = nullptr;
    std::array<ZukPlacedButton, kTabs> tabs_{};
    petal::Sprite* editPanel_ = nullptr;
    petal::Sprite* preview_ = nullptr;
    std::array<ZukPlacedButton, kDelete - kRotate + 1> editButtons_{};
    std::array<ShownList, kTabs> lists_{};
    petal::ParticleSystem* lastBurst_ = nullptr;
    ZukPlacedButton back_;
    ZukPlacedButton home_;

    UndoStack undo_;
    CanvasRecorder recorder_;
    // The touch under way: the diamond it drags (0: none) and what puts that one back.
    int gestureDiamond_ = 0;
    petal::Vec2 gestureDiamondAt_;
    ZukPlacedButton undoButton_;
};
