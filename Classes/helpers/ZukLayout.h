// ZukLayout.h - a screen's layout as data, placed one element a call.
//
// Every screen keeps its layout numbers in a named table at the top of its file: for each
// element, in the order the screen builds them, its picture, position, scale, z-order and tag
// (and, in the screen's own table types, its timings and handler). The helpers here read one
// entry and do what the engine needs to show it, so the screen's code only says which entry goes
// where:
//
//     constexpr ZukSpriteSpec kSplash{"splash_zorbly_portarit.png", {384.0f, 512.0f},
//     ZukStretch()}; splash_ = ZukPlaceSprite(this, kSplash, window);
//
// Positions are design units (sprites by their centre, buttons by their menu); scales are
// factors of the window's sx, sy or s (ZukWindow.h). A null parent or file is refused with a
// Warning under "ZukLayout" and gives null.
#pragma once

#include <string>

#include "helpers/ZukWindow.h"
#include "petal/geometry.h"
#include "petal/menu_item.h"
#include "petal/node.h"

namespace petal {
class Menu;
class Sprite;
}  // namespace petal

/// Which window factor an element's scale follows.
enum class ZukScaleKind {
    Keep,      ///< nothing is set: the picture's own size
    Stretch,   ///< horizontal sx * x, vertical sy * y
    StretchY,  ///< vertical sy * y only; the horizontal scale is left as it is
    Uniform,   ///< s * x on both axes
};

/// An element's scale: the factor it follows and what it is multiplied by.
struct ZukScale {
    ZukScaleKind kind = ZukScaleKind::Keep;
    float x = 1.0f;
    float y = 1.0f;
};

/// Horizontal sx * x, vertical sy * y.
constexpr ZukScale ZukStretch(float x = 1.0f, float y = 1.0f) {
    return {ZukScaleKind::Stretch, x, y};
}
/// Vertical sy * y; the horizontal scale stays.
constexpr ZukScale ZukStretchY(float y) {
    return {ZukScaleKind::StretchY, 1.0f, y};
}
/// s * k on both axes.
constexpr ZukScale ZukUniform(float k = 1.0f) {
    return {ZukScaleKind::Uniform, k, k};
}

/// A picture of a screen.
struct ZukSpriteSpec {
    const char* file = nullptr;  ///< bare asset name (or a "%d" pattern, see ZukNumberedFile)
    petal::Vec2 position = {};   ///< of the centre, design units
    ZukScale scale = {};
    int z = 0;  ///< z-order among the parent's children
    int tag = petal::Node::kTagInvalid;

    /// The same element showing `otherFile` (a numbered or translated picture).
    constexpr ZukSpriteSpec withFile(const char* otherFile) const {
        ZukSpriteSpec copy = *this;
        copy.file = otherFile;
        return copy;
    }
};

/// An image button (an engine menu item with two pictures), usually alone in a menu of its own.
struct ZukButtonSpec {
    const char* normal = nullptr;        ///< picture when not pressed
    const char* selected = nullptr;      ///< picture while pressed; null: `normal` again, "": none
    petal::Vec2 position = {};           ///< of its own menu (the item sits at the menu's origin)
    ZukScale scale = {};                 ///< of the item
    int z = 0;                           ///< of the menu among the parent's children
    int tag = petal::Node::kTagInvalid;  ///< of the item, for handlers that dispatch by tag
};

/// What ZukPlaceButton made: the item and the menu that holds it alone (both owned by the parent).
struct ZukPlacedButton {
    petal::MenuItemImage* item = nullptr;
    petal::Menu* menu = nullptr;
};

/// `format` with its "%d" replaced by `n`: "background-%d.png", 3 -> "background-3.png".
std::string ZukNumberedFile(const char* format, int n);

/// Sets `node`'s scale as `scale` says for `window`.
void ZukApplyScale(petal::Node* node, ZukScale scale, const ZukWindow& window);

/// Gives `node` the position, scale and tag of `layout` and adds it to `parent` at `layout.z`. For
/// nodes made some other way than from a file (an empty sprite, a picture of the writable
/// directory); `layout.file` is not read. Returns `node`.
petal::Node* ZukPlaceNode(petal::Node* parent, petal::Node* node, const ZukSpriteSpec& layout,
                          const ZukWindow& window);

/// A new sprite of `layout.file`, placed by `layout` and added to `parent`.
petal::Sprite* ZukPlaceSprite(petal::Node* parent, const ZukSpriteSpec& layout,
                              const ZukWindow& window);

/// A new button of `layout`'s pictures, scale and tag calling `handler`, in no menu yet and
/// unplaced (autoreleased): for items that share a menu.
petal::MenuItemImage* ZukMakeButton(const ZukButtonSpec& layout, petal::MenuHandler handler,
                                    const ZukWindow& window);

/// ZukMakeButton, then a menu of its own holding only the item, placed at `layout.position` and
/// added to `parent` at `layout.z`.
ZukPlacedButton ZukPlaceButton(petal::Node* parent, const ZukButtonSpec& layout,
                               petal::MenuHandler handler, const ZukWindow& window);
