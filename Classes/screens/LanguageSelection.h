// LanguageSelection.h - the pop-up over the home screen with one button per language and a close
// button.
//
// The home screen adds it at z-order 500 and keeps it in `multi`. Its full-screen background is a
// button without action, so every tap on the pop-up is taken by the pop-up's menus. Choosing
// language i (tag i, 0..10) stores it ("IsLocalAppLanguage" true, "MyLanguageCode" i, each
// flushed) and replaces the scene by a new home screen; close (tag 1001) moves the pop-up far out
// of the window, where it stays a child of the home screen. Neither removes the layer: the home
// screen's back key or the end of its scene does. The back key here only tells the host to show
// its more-games button.
//
// On destruction the pop-up clears `multi` if it still points at it, so the pointer never
// outlives the layer it names.
#pragma once

#include <array>

#include "helpers/ZukPopup.h"

class LanguageSelection : public ZukPopup<LanguageSelection> {
  public:
    /// Tag of the full-screen background item and of the close item.
    static constexpr int kBackgroundTag = 1000;
    static constexpr int kCloseTag = 1001;
    /// Languages offered, tags 0..10 (the LanguageID each selects).
    static constexpr int kLanguageCount = 11;
    /// Where a closed pop-up is moved.
    static constexpr petal::Vec2 kClosedPosition{564654592.0f, 56456456.0f};

    /// A new scene holding a new pop-up (the game does not use it).
    static petal::Scene* scene();
    /// Where the menu of language `languageID` (0..10) stands; (0, 0) for another value.
    static petal::Vec2 languageButtonPosition(int languageID);
    /// Queues as idle work (helpers/ZukAhead.h) decoding the pop-up's pictures.
    static void prepareAhead();

    /// Builds the pop-up; false only if the layer cannot be initialised.
    bool init() override;

    /// Handler of every item, by tag: a language, close, or the background (nothing).
    void Button_TouchMethod(petal::Ref* sender);

    void touchesEnded(const petal::TouchSet& touches) override;
    void keyBackClicked() override;

    /// The item of language `languageID` (0..10), or null (owned by the layer).
    petal::MenuItemImage* languageItem(int languageID) const;
    petal::MenuItemImage* closeItem() const { return closeItem_; }
    petal::MenuItemImage* backgroundItem() const { return backgroundItem_; }

    /// Use create(); public so that the engine's factory can allocate the class.
    LanguageSelection() = default;

  protected:
    ~LanguageSelection() override;

  private:
    void chooseLanguage(int languageID);
    void close(int tag);

    petal::MenuItemImage* backgroundItem_ = nullptr;
    petal::MenuItemImage* closeItem_ = nullptr;
    std::array<petal::MenuItemImage*, kLanguageCount> languageItems_{};
};
