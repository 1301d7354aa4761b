// OptionPanels.h - the first design screen's five kinds of choice in one panel at the left edge.
//
// Backgrounds, hands, nail shapes, rings and ready-made nail art each have a set of thumbnail
// sprites, made once when the screen is built and parked far outside the window. Opening a kind
// places its thumbnails in the shared frame and shows page 1; the two arrows page through it.
// Backgrounds, hands and nail shapes (two pages each) page with an animation and keep no page
// number: the arrow states alone stop a second press in the same direction. Rings (8 pages) and
// ready-made art (4 pages) page at once and count their page. Thumbnails not on the shown page
// are at scale 0, so they are neither drawn nor hit.
//
// An arrow is active with opacity 255 and its menu enabled, dimmed with opacity 100 and its menu
// disabled (a dimmed arrow does not react). The thumbnails, the frame and the arrows are children
// of the screen's layer; this object only points at them and lives as long as the screen.
#pragma once

#include <array>
#include <vector>

#include "petal/geometry.h"

namespace petal {
class Layer;
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace petal

/// The five kinds, numbered as the bottom buttons that open them.
enum class PanelKind { Background = 1, Hand = 2, Nail = 3, Ring = 4, ReadyNail = 5 };
inline constexpr int kPanelKinds = 5;

/// What one kind's thumbnails are and how they page.
struct PanelKindSpec {
    const char* pictureFormat;  ///< thumbnail picture, %d = 1..count
    int count;
    float shownScale;  ///< factor of (sx, sy) while shown
    float rotation;    ///< degrees, clockwise
    int perPage;
    int pages;
    bool animated;  ///< eased paging (true) or at once (false)
};

/// What the thumbnails of `kind` are and how they page.
const PanelKindSpec& panelKindSpec(PanelKind kind);
/// The place in the frame of thumbnail `k` (1..count) of `kind`, on its page.
petal::Vec2 panelThumbnailPlace(PanelKind kind, int k);
/// The page (1-based) that shows thumbnail `k` of `kind`.
int panelPageOf(PanelKind kind, int k);

/// The shared frame and arrows, made by the screen (their handlers are its own).
struct PanelChrome {
    petal::Sprite* frame = nullptr;
    petal::MenuItemImage* upItem = nullptr;
    petal::Menu* upMenu = nullptr;
    petal::MenuItemImage* downItem = nullptr;
    petal::Menu* downMenu = nullptr;
};

class OptionPanels {
  public:
    /// Where the frame and the arrows go when a kind opens, and where everything parks.
    static constexpr petal::Vec2 kFramePlace{128.0f, 620.0f};
    static constexpr petal::Vec2 kUpArrowPlace{125.0f, 917.0f};
    static constexpr petal::Vec2 kDownArrowPlace{125.0f, 320.0f};
    static constexpr petal::Vec2 kParked{1000000.0f, 1000000.0f};
    static constexpr int kThumbnailZ = 6;
    static constexpr int kDraggedRingZ = 50;
    static constexpr int kActiveOpacity = 255;
    static constexpr int kDimmedOpacity = 100;
    static constexpr float kPagingSeconds = 0.3f;

    /// Takes the screen's frame and arrows (already children of `layer`) and parks them;
    /// `sx`, `sy` are the window factors.
    void attach(petal::Layer* layer, const PanelChrome& chrome, float sx, float sy);

    /// Makes the thumbnails of `kind`, parked, at their shown scale and rotation, z 6.
    void create(PanelKind kind);
    /// Stops every thumbnail of `kind` and parks it; scales stay as they are.
    void park(PanelKind kind);
    /// Stops the frame and the arrow menus and puts them in place for an open kind.
    void placeFrame();
    /// Shows page 1 of `kind`: thumbnails in place, down arrow dimmed, up arrow active.
    void open(PanelKind kind);
    /// The next page of `kind` (up arrow).
    void pageUp(PanelKind kind);
    /// The previous page of `kind` (down arrow).
    void pageDown(PanelKind kind);

    /// The first thumbnail k (1-based) of `kind` whose box holds `point`; 0 for none.
    int hitThumbnail(PanelKind kind, petal::Vec2 point) const;
    /// Thumbnail `k` (1..count) of `kind`, or null.
    petal::Sprite* thumbnail(PanelKind kind, int k) const;
    /// The thumbnail scale of `kind` while shown: (shownScale sx, shownScale sy).
    petal::Vec2 shownScale(PanelKind kind) const;
    /// Where ring thumbnail `j` (1..39) sits in the frame, stored when the rings open.
    petal::Vec2 ringHome(int j) const;
    /// The page shown of the rings or the ready-made art (1-based; 1 before they open).
    int ringPage() const { return ringPage_; }
    int readyNailPage() const { return readyNailPage_; }

    /// Shows or hides the frame, both arrow menus and every thumbnail (for the photograph).
    void setAllVisible(bool visible);

    /// True when the arrow is active (opacity 255 and its menu enabled).
    bool isUpActive() const;
    bool isDownActive() const;

  private:
    std::vector<petal::Sprite*>& thumbnails(PanelKind kind);
    const std::vector<petal::Sprite*>& thumbnails(PanelKind kind) const;
    void setArrow(bool up, bool active);
    void setArrows(bool upActive, bool downActive);
    void turnPage(PanelKind kind, bool up);
    void showScale(petal::Sprite* thumb, PanelKind kind, float factor);
    void showPageAtOnce(PanelKind kind, int page);
    void animatePages(PanelKind kind, int shrinking, int growing);

    petal::Layer* layer_ = nullptr;
    PanelChrome chrome_;
    float sx_ = 1.0f;
    float sy_ = 1.0f;
    std::array<std::vector<petal::Sprite*>, kPanelKinds> thumbnails_;
    std::array<petal::Vec2, 39> ringHomes_{};
    int ringPage_ = 1;
    int readyNailPage_ = 1;
};
