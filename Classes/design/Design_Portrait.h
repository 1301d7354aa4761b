// Design_Portrait.h - the portrait screen: the photograph of the decorated hand, drawn on with
// five pens in 24 colours, rubbed out with the eraser and stamped with stickers, then saved.
//
// The photograph ("Image_Save.png" of the first design screen, or "Default.png" when that file is
// missing or does not decode) lies under two window-sized canvases: the under-canvas (the
// two-colour pen's faint band) and the main canvas (pen lines and stickers). Three bottom buttons
// open the paint panel (pens, colours, the brush size slider) or the sticker panel, or switch to
// the eraser; the panels slide down from above the window with an elastic ease and back up, and
// the bottom buttons act only while both are up (under the open paint panel they leave the size
// knob its touches).
//
// Drawing goes through one tool at a time (design/pens/DrawingTool.h): the sticker stamp in
// sticker mode, else the eraser when it is on, else the chosen pen. A touch that begins draws a
// dot, a move draws its segment (nothing while the paint panel is down or in sticker mode, a touch
// that begins draws nothing while a panel shows), each touch event's stamps in one begin and one
// end of each canvas it needs.
//
// The undo button at the top left takes back the last stroke of any pen, eraser stroke or sticker
// (UndoStack.h): each touch that draws is one step, holding the pixels of its box in each canvas
// it drew on as they were (pens/CanvasRecorder.h).
//
// The forward arrow (hidden while a panel shows, as it lies over the panels' close buttons)
// photographs the whole screen with its alpha into "Image_Save.png" and moves on
// to the game complete screen; a photograph that cannot be written removes the old file (logged),
// so that screen shows its empty picture rather than an earlier one as this portrait. The back key
// follows the design screens' rule (DesignControls.h).
#pragma once

#include <array>

#include "design/UndoStack.h"
#include "design/pens/CanvasRecorder.h"
#include "design/pens/Eraser.h"
#include "design/pens/RainbowPen.h"
#include "design/pens/StickerStamp.h"
#include "design/pens/TintedPen.h"
#include "design/pens/TwoColourPen.h"
#include "helpers/ZukScreen.h"
#include "petal/random_source.h"
#include "petal/ref_ptr.h"
#include "petal/render_texture.h"

namespace petal {
class LabelTTF;
class Menu;
class MenuItem;
class Sprite;
}  // namespace petal

class Design_Portrait : public ZukScreen<Design_Portrait> {
  public:
    /// The five pens, in the order of their buttons (tags 101..105).
    enum class Pen { Pencil, Highlighter, Chalk, TwoColour, Rainbow };
    static constexpr int kPens = 5;
    static constexpr int kColourPens = 4;  ///< the pens with 24 colour items each
    static constexpr int kColours = 24;
    static constexpr int kFirstPenTag = 101;
    static constexpr int kRainbowItemTag = 5000;
    static constexpr int kPaintTag = 2500;
    static constexpr int kStickerTag = 2501;
    static constexpr int kEraserTag = 2502;
    static constexpr int kFirstStickerTag = 6000;  ///< + sticker number 1..24

    /// Queues as idle work (helpers/ZukAhead.h) decoding the pictures the screen's build loads
    /// and laying out its sticker title, so that its first frame waits for none of them.
    static void prepareAhead();
    bool init() override;
    void keyBackClicked() override;
    void touchesBegan(const petal::TouchSet& touches) override;
    void touchesMoved(const petal::TouchSet& touches) override;
    void touchesEnded(const petal::TouchSet& touches) override;

    // ---- Building --------------------------------------------------------------------------

    /// Fills the paint panel.
    void Create_PaintView();
    /// Fills the sticker panel.
    void Create_StickerView();
    /// The pen buttons stop and return to scale s; every colour menu and the rainbow menu hide.
    void PaintView_HideAll();
    /// Marks colour `colour` (1..24) in every colour menu and makes it current.
    void Button_Animation(int colour);

    // ---- Menu actions ----------------------------------------------------------------------

    /// The bottom buttons: the paint panel, the sticker panel, the eraser.
    void ParentViewMenu_Method(petal::Ref* sender);
    /// A pen button (tags 101..105): shows that pen's colours and takes the pen.
    void Main_Button_Method(petal::Ref* sender);
    /// A colour item of each pen (tags 1001.., 2001.., 3001.., 4001..) and the rainbow item.
    void Pencil_Color_Menu_Method(petal::Ref* sender);
    void Highlighter_Color_Menu_Method(petal::Ref* sender);
    void Chalk_Color_Menu_Method(petal::Ref* sender);
    void TwoColor_Color_Menu_Method(petal::Ref* sender);
    void Rainbow_Color_Menu_Method(petal::Ref* sender);
    /// The paint panel's close button.
    void Paint_Close_Method(petal::Ref* sender);
    /// A sticker thumbnail (tags 6001..6024): the sticker later taps stamp.
    void Sticker_Method(petal::Ref* sender);
    /// The sticker panel's close button.
    void Sticker_Close_Method(petal::Ref* sender);
    /// The forward arrow: the portrait into "Image_Save.png", then the game complete screen.
    void method_one(petal::Ref* sender);
    /// The undo button: takes the last stroke or sticker back; nothing at all when there is none.
    void undoAction(petal::Ref* sender);

    // ---- State, for the runners and tests --------------------------------------------------

    petal::Sprite* photograph() const { return photograph_; }
    petal::RenderTexture* underCanvas() const { return underCanvas_.get(); }
    petal::RenderTexture* mainCanvas() const { return mainCanvas_.get(); }
    petal::Sprite* brush() const { return brush_; }
    petal::Sprite* halo() const { return halo_; }
    petal::Sprite* eraserStamp() const { return eraserStamp_; }
    petal::Layer* paintPanel() const { return paintPanel_; }
    petal::Layer* stickerPanel() const { return stickerPanel_; }
    petal::Sprite* knob() const { return knob_; }
    petal::Menu* bottomMenu() const { return bottomMenu_; }
    petal::MenuItem* penButton(Pen pen) const { return penButtons_[index(pen)]; }
    /// Colour item `colour` (1..24) of a colour pen.
    petal::MenuItem* colourItem(Pen pen, int colour) const {
        return colourItems_[index(pen)][static_cast<size_t>(colour - 1)];
    }
    petal::Menu* colourMenu(Pen pen) const { return colourMenus_[index(pen)]; }
    petal::Menu* rainbowMenu() const { return rainbowMenu_; }
    petal::MenuItem* stickerItem(int sticker) const {
        return stickerItems_[static_cast<size_t>(sticker - 1)];
    }
    petal::LabelTTF* stickerTitle() const { return stickerTitle_; }
    petal::MenuItem* forwardItem() const { return forwardItem_; }
    petal::Menu* forwardMenu() const { return forwardMenu_; }
    petal::MenuItem* undoButton() const { return undoButton_.item; }
    petal::Menu* undoMenu() const { return undoButton_.menu; }
    const UndoStack& undoSteps() const { return undo_; }
    /// Bytes the undo steps' pixels take, with the read-back of a stroke under way.
    size_t undoBytes() const;

    Pen pen() const { return pen_; }
    int currentColour() const { return currentColour_; }
    /// Tag of the pen whose colours were last shown; 0 before the first.
    int currentPenTag() const { return currentPenTag_; }
    bool isErasing() const { return eraser_; }
    bool isStickerMode() const { return stickerMode_; }
    int currentSticker() const { return stickers_.sticker(); }
    const RainbowSteps& rainbowSteps() const { return rainbow_.steps(); }
    /// The stamps of the last touch event that drew.
    Stamped lastStamped() const { return lastStamped_; }
    /// A panel is open at y = 0 and closed at y = H.
    bool isPanelOpen(const petal::Layer* panel) const;
    bool isPanelClosed(const petal::Layer* panel) const;

    /// Use create(); public so that the engine's factory can allocate the class.
    Design_Portrait() = default;

  private:
    static size_t index(Pen pen) { return static_cast<size_t>(pen); }

    void buildPhotograph();
    void buildBottomMenu();
    void buildCanvasesAndStamps();
    void buildPanels();
    petal::RenderTexture* placeCanvas();
    petal::Sprite* placeStamp(const char* picture);

    void openPanel(petal::Layer* panel, bool stickers);
    void closePanel(petal::Layer* panel);
    void chooseEraser();
    void chooseColour(Pen pen, petal::Ref* sender, int firstTag);
    /// Makes `pen` the chosen pen.
    void setPen(Pen pen);
    void spinColourItems(Pen pen);
    DrawingTool& currentTool();
    DrawingTool& penTool(Pen pen);
    /// True when `point` (the layer's coordinates) is on the size knob of the open paint panel.
    bool isOnOpenKnob(petal::Vec2 point) const;
    void applySlider(petal::Vec2 point);
    /// Before the current tool draws from `previous` to `current`: where it can draw is recorded.
    void recordReach(petal::Vec2 previous, petal::Vec2 current);
    /// The touch's stroke becomes an undo step (nothing when it drew nothing).
    void finishStroke();

    petal::Sprite* photograph_ = nullptr;
    petal::RefPtr<petal::RenderTexture> underCanvas_;
    petal::RefPtr<petal::RenderTexture> mainCanvas_;
    petal::Sprite* brush_ = nullptr;
    petal::Sprite* halo_ = nullptr;
    petal::Sprite* eraserStamp_ = nullptr;
    StrokeKit kit_;

    TintedPen pencil_{"Pencil_Brush.png"};
    TintedPen highlighter_{"HighLighter_Brush.png"};
    TintedPen chalk_{"Chalk_Brush.png", &petal::RandomSource::shared()};
    TwoColourPen twoColour_;
    RainbowPen rainbow_;
    Eraser eraserTool_;
    StickerStamp stickers_;

    Pen pen_ = Pen::Pencil;
    int currentColour_ = 2;
    int currentPenTag_ = 0;
    bool eraser_ = false;
    bool stickerMode_ = false;
    bool sliderDragging_ = false;
    Stamped lastStamped_;

    petal::Menu* bottomMenu_ = nullptr;
    petal::Layer* paintPanel_ = nullptr;
    petal::Layer* stickerPanel_ = nullptr;
    petal::Sprite* knob_ = nullptr;
    std::array<petal::MenuItem*, kPens> penButtons_{};
    std::array<petal::Menu*, kColourPens> colourMenus_{};
    std::array<std::array<petal::MenuItem*, kColours>, kColourPens> colourItems_{};
    petal::Menu* rainbowMenu_ = nullptr;
    petal::LabelTTF* stickerTitle_ = nullptr;
    std::array<petal::MenuItem*, StickerStamp::kStickers> stickerItems_{};
    petal::MenuItem* forwardItem_ = nullptr;
    petal::Menu* forwardMenu_ = nullptr;

    UndoStack undo_;
    CanvasRecorder underRecorder_;
    CanvasRecorder mainRecorder_;
    ZukPlacedButton undoButton_;
};
