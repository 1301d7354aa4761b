// petal/menu_item.h - buttons: nodes that run a handler when a menu activates them.
//
// A menu item is placed by its centre (anchor (0.5, 0.5)); its touchable area is its content
// rectangle. It is enabled or disabled and, while a finger rests on it, selected. activate()
// runs the handler with the item as sender, only when enabled. Handlers are std::function or a
// member function of a target object; the target is not retained and must outlive the item (it
// is normally the layer that holds the item's menu).
//
// MenuItemSprite shows one of three images, held as children: the selected image while selected,
// the disabled image while disabled (each falls back to the normal image when missing), else the
// normal image. The item's content size is that of the normal image. MenuItemImage builds the
// images from files.
#pragma once

#include <functional>
#include <string>

#include "petal/node.h"

namespace petal {

/// A menu item's handler; receives the item that fired.
using MenuHandler = std::function<void(Ref* sender)>;

/// A MenuHandler that calls `(target->*handler)(sender)`. Null target or handler: empty handler.
template <class T>
MenuHandler menuHandler(T* target, void (T::*handler)(Ref*)) {
    if (target == nullptr || handler == nullptr) {
        return {};
    }
    return [target, handler](Ref* sender) { (target->*handler)(sender); };
}

class MenuItem : public Node {
  public:
    /// An item without image (zero size) running `handler` (may be empty); autoreleased.
    static MenuItem* create(MenuHandler handler = {});
    /// An item without image calling a member function of `target`.
    template <class T>
    static MenuItem* createWithTarget(T* target, void (T::*handler)(Ref*)) {
        return create(menuHandler(target, handler));
    }

    bool init() override;

    /// Replaces the handler (may be empty: activation does nothing).
    void setHandler(MenuHandler handler) { handler_ = std::move(handler); }
    /// Replaces the handler by a member function of `target`.
    template <class T>
    void setTarget(T* target, void (T::*handler)(Ref*)) {
        setHandler(menuHandler(target, handler));
    }

    /// Runs the handler with this item as sender, if enabled. The item is kept alive meanwhile;
    /// the handler may remove it, replace the scene or change its own handler.
    virtual void activate();
    /// The finger came onto the item.
    virtual void selected();
    /// The finger left the item, lifted or was cancelled.
    virtual void unselected();
    bool isSelected() const { return selected_; }
    bool isEnabled() const { return enabled_; }
    /// A disabled item is never hit and never fires.
    virtual void setEnabled(bool enabled);

    /// Use the create functions; public so that createNode can allocate the class.
    explicit MenuItem(MenuHandler handler = {});

  protected:
    ~MenuItem() override;

  private:
    MenuHandler handler_;
    bool selected_ = false;
    bool enabled_ = true;
};

class MenuItemSprite : public MenuItem {
  public:
    /// An item showing `normal` (required), `selected` and `disabled` (may be null). The images
    /// become children; refused (null, logged) when `normal` is null or an image has a parent.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  MenuHandler handler);
    /// The same with a member function of `target` as handler (no disabled image).
    template <class T>
    static MenuItemSprite* createWithTarget(Node* normal, Node* selected, T* target,
                                            void (T::*handler)(Ref*)) {
        return create(normal, selected, nullptr, menuHandler(target, handler));
    }

    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selectedImage_; }
    Node* disabledImage() const { return disabled_; }
    /// Replaces the normal image (not null) and takes its size. While the item is selected the
    /// selected image stays on show; the new one shows once the finger lifts. False (logged)
    /// for null or an image that has another parent.
    bool setNormalImage(Node* image);
    /// Replace the other images; null removes them.
    bool setSelectedImage(Node* image);
    bool setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    /// The item's opacity and tint are its images': set here they apply to every image, also to
    /// one set later (a dimmed button stays dimmed when its picture changes).
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    /// Use the create functions; public so that createNode can allocate the class.
    MenuItemSprite();

  protected:
    ~MenuItemSprite() override;

  private:
    bool replaceImage(Node*& slot, Node* image, const char* call);
    void updateImages();

    Node* normal_ = nullptr;  // children of this item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
  public:
    /// An item from image files (bare asset names); an empty name means no such image. A file
    /// that cannot be loaded gives the texture cache's checkerboard, so the item can still be
    /// tapped. Null (logged) when the
    /// normal name is empty.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, MenuHandler handler);
    /// Normal and selected images only.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 MenuHandler handler) {
        return create(normal, selected, std::string(), std::move(handler));
    }
    template <class T>
    static MenuItemImage* create(const std::string& normal, const std::string& selected, T* target,
                                 void (T::*handler)(Ref*)) {
        return create(normal, selected, std::string(), menuHandler(target, handler));
    }

    /// Use the create functions; public so that createNode can allocate the class.
    MenuItemImage();

  protected:
    ~MenuItemImage() override;
};

}  // namespace petal
