/*
 * Implements clickable items that run a handler when activated, from a bare item to ones that show
 * images for their state. The image variants keep up to three children in the normal, selected and
 * disabled roles; replaceImage() swaps a child in a role, and updateImages() makes just one of
 * them visible. Changes to selection, enabling or images end in updateImages(), so the picture
 * follows the state. The file-name variant only loads sprites and hands them to the same setters.
 */
#include "petal/menu_item.h"

#include "petal/log.h"
#include "petal/ref_ptr.h"
#include "petal/sprite.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.menu";

}  // namespace

// ---- MenuItem --------------------------------------------------------------------------------

MenuItem::MenuItem(MenuHandler handler) : handler_(std::move(handler)) {}
MenuItem::~MenuItem() = default;

MenuItem* MenuItem::create(MenuHandler handler) {
    return createNode<MenuItem>(std::move(handler));
}

bool MenuItem::init() {
    if (!Node::init()) {
        return false;
    }
    // Centres the anchor, which Menu's align functions rely on when they position an item by its
    // middle.
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !handler_) {
        return;
    }
    // The handler may replace itself or drop the last reference to this item.
    const RefPtr<MenuItem> keep(this);
    const MenuHandler handler = handler_;
    handler(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

// ---- MenuItemSprite --------------------------------------------------------------------------

MenuItemSprite::MenuItemSprite() = default;
MenuItemSprite::~MenuItemSprite() = default;

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       MenuHandler handler) {
    if (normal == nullptr) {
        logWarning(kTag, "MenuItemSprite::create: refused a null normal image");
        return nullptr;
    }
    // The checks come before the item is created, so a refusal leaves the images unattached.
    for (const Node* image : {normal, selected, disabled}) {
        if (image != nullptr && image->parent() != nullptr) {
            logWarning(kTag, "MenuItemSprite::create: refused an image that has a parent");
            return nullptr;
        }
    }
    // Both optional images may be null, but a real image can fill only one role: after the first
    // setter adopts it, it has a parent and the next would refuse it.
    if (normal == selected || normal == disabled || (selected != nullptr && selected == disabled)) {
        logWarning(kTag, "MenuItemSprite::create: refused one image in two roles");
        return nullptr;
    }
    MenuItemSprite* item = createNode<MenuItemSprite>();
    if (item == nullptr) {
        return nullptr;
    }
    item->setHandler(std::move(handler));
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    return item;
}

// Puts image into the role that slot refers to and removes the child it replaces; null empties the
// role. Passing the current image succeeds at once, before the parent check that it would fail as
// a child of this item.
bool MenuItemSprite::replaceImage(Node*& slot, Node* image, const char* call) {
    if (image == slot) {
        return true;
    }
    if (image != nullptr && image->parent() != nullptr) {
        logWarning(kTag, "%s: refused an image that has a parent", call);
        return false;
    }
    if (image != nullptr) {
        // Placed by its corner at the item's origin, the image covers the item's own box. It also
        // takes over the current opacity and colour, since the setters below reach only images
        // already in a role.
        image->setAnchorPoint({0.0f, 0.0f});
        image->setPosition({0.0f, 0.0f});
        image->setOpacity(opacity());
        image->setColor(color());
        addChild(image);
    }
    if (slot != nullptr) {
        removeChild(slot, true);
    }
    // Must be set before updateImages(), which goes through all three pointers and would otherwise
    // touch the image just removed.
    slot = image;
    updateImages();
    return true;
}

bool MenuItemSprite::setNormalImage(Node* image) {
    if (image == nullptr) {
        logWarning(kTag, "setNormalImage: refused a null image");
        return false;
    }
    if (!replaceImage(normal_, image, "setNormalImage")) {
        return false;
    }
    // The item's size comes from the normal image alone; selected or disabled images of another
    // size do not change it.
    setContentSize(image->contentSize());
    return true;
}

bool MenuItemSprite::setSelectedImage(Node* image) {
    return replaceImage(selectedImage_, image, "setSelectedImage");
}

bool MenuItemSprite::setDisabledImage(Node* image) {
    return replaceImage(disabled_, image, "setDisabledImage");
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image != nullptr) {
            image->setOpacity(opacity);
        }
    }
}

void MenuItemSprite::setColor(Color3B color) {
    MenuItem::setColor(color);
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image != nullptr) {
            image->setColor(color);
        }
    }
}

void MenuItemSprite::selected() {
    // The base call comes first, because updateImages() picks the image from the new state.
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

// Disabled wins over selected, and a missing image falls back to the normal one: a disabled item
// with no disabled image shows the normal image even while selected.
void MenuItemSprite::updateImages() {
    Node* shown = normal_;
    if (!isEnabled()) {
        if (disabled_ != nullptr) {
            shown = disabled_;
        }
    } else if (isSelected() && selectedImage_ != nullptr) {
        shown = selectedImage_;
    }
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image != nullptr) {
            image->setVisible(image == shown);
        }
    }
}

// ---- MenuItemImage ---------------------------------------------------------------------------

MenuItemImage::MenuItemImage() = default;
MenuItemImage::~MenuItemImage() = default;

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuHandler handler) {
    if (normal.empty()) {
        logWarning(kTag, "MenuItemImage::create: refused an empty normal image name");
        return nullptr;
    }
    MenuItemImage* item = createNode<MenuItemImage>();
    if (item == nullptr) {
        return nullptr;
    }
    // An empty name gives null, which leaves that role without an image, so the selected and
    // disabled names are optional.
    const auto load = [](const std::string& name) -> Node* {
        return name.empty() ? nullptr : Sprite::createWithFile(name);
    };
    item->setHandler(std::move(handler));
    item->setNormalImage(load(normal));
    item->setSelectedImage(load(selected));
    item->setDisabledImage(load(disabled));
    return item;
}

}  // namespace petal
