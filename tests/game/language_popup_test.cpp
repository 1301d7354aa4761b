// The language pop-up over a real home screen: its layout, choosing a language (stored, flushed,
// a new home screen with that language's title), closing (moved away only), a second pop-up after
// a close, and taps on its empty area.
#include <filesystem>
#include <optional>

#include "game/screen_test_support.h"
#include "helpers/ZukLanguage.h"
#include "petal/atomic_write.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/texture_cache.h"
#include "screens/HomeScreen.h"
#include "screens/LanguageSelection.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

constexpr petal::Vec2 kLanguageButton{275.0f, 253.0f};
constexpr petal::Vec2 kClose{675.0f, 850.0f};

class LanguagePopupTest : public ScreenTest {
  protected:
    /// A home screen past its touch delay with the pop-up just opened from its button.
    void openPopup() {
        start(HomeScreen::scene());
        home_ = runningLayer<HomeScreen>();
        ASSERT_NE(home_, nullptr);
        runFor(5.1);
        forgetCalls();
        tap(kLanguageButton);
        popup_ = multi;
        ASSERT_NE(popup_, nullptr);
        forgetCalls();
    }

    HomeScreen* home_ = nullptr;
    LanguageSelection* popup_ = nullptr;
};

TEST_F(LanguagePopupTest, ItsPicturesAreDecodedWhileHomeIdles) {
    start(HomeScreen::scene());
    runFor(5.1);
    EXPECT_EQ(director().idleTaskCount(), 0u);
    const int64_t decoded = petal::TextureCache::filesDecoded();
    tap(kLanguageButton);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(petal::TextureCache::filesDecoded(), decoded);
}

TEST_F(LanguagePopupTest, LaysOutElevenLanguagesACloseAndABackgroundInOrder) {
    start(HomeScreen::scene());
    runFor(5.1);
    host_.clearCalls();
    tap(kLanguageButton);
    const LanguageSelection* popup = multi;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(hostCalls().back(), "sendScreen Tessaloo_LanguageSelection");
    EXPECT_TRUE(popup->isKeypadEnabled());
    EXPECT_TRUE(popup->isTouchEnabled());

    // Menus in the order background, close, languages 0..10, each holding its one item.
    ASSERT_EQ(popup->childCount(), 13u);
    EXPECT_EQ(popup->children()[0], popup->backgroundItem()->parent());
    EXPECT_EQ(popup->children()[1], popup->closeItem()->parent());
    EXPECT_EQ(popup->backgroundItem()->tag(), LanguageSelection::kBackgroundTag);
    EXPECT_EQ(popup->backgroundItem()->parent()->position(), (petal::Vec2{384.0f, 512.0f}));
    EXPECT_TRUE(shows(popup->backgroundItem()->normalImage(), "PopUp_Bg.png"));
    ASSERT_EQ(popup->backgroundItem()->childCount(), 3u);  // its two images and the box
    EXPECT_TRUE(shows(popup->backgroundItem()->children().back(), "PopUp_Box.png"));
    EXPECT_EQ(popup->backgroundItem()->children().back()->position(),
              (petal::Vec2{384.0f, 512.0f}));  // the item's centre, in its own units
    EXPECT_EQ(popup->closeItem()->tag(), LanguageSelection::kCloseTag);
    EXPECT_EQ(popup->closeItem()->parent()->position(), (petal::Vec2{675.0f, 850.0f}));
    EXPECT_TRUE(shows(popup->closeItem()->normalImage(), "PopUp_Close.png"));

    const petal::Vec2 grid[11] = {{180, 740}, {380, 740}, {580, 740}, {180, 570},
                                  {380, 570}, {580, 570}, {180, 400}, {380, 400},
                                  {580, 400}, {180, 240}, {380, 240}};
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const petal::MenuItemImage* item = popup->languageItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(popup->children()[static_cast<size_t>(2 + i)], item->parent());
        EXPECT_EQ(item->tag(), i);
        EXPECT_EQ(item->parent()->position(), grid[i]);
        EXPECT_FLOAT_EQ(item->scale(), 0.6f);
        EXPECT_TRUE(shows(item->normalImage(), "Language_" + std::to_string(i) + ".png"));
        EXPECT_TRUE(shows(item->selectedImage(), "Language_" + std::to_string(i) + ".png"));
    }
}

TEST_F(LanguagePopupTest, ChoosingALanguageStoresItAndRebuildsHomeInThatLanguage) {
    struct Case {
        int languageID;
        int before;  // LanguageID when the pop-up opens (device language "en": 10)
        const char* thirdTitle;
    };
    const Case cases[] = {
        {4, 10, "Spanish_art.png"},     // Russian has no third title picture of its own
        {1, 10, "French_art.png"},      //
        {10, 10, "Main_Main_art.png"},  // the current language is still stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageID);
        restartDirector();
        resetGameState();
        petal::FileUtils::shared().removeFile(petal::SettingsStore::kDefaultFileName);
        petal::SettingsStore::shared().open();
        openPopup();
        ASSERT_EQ(LanguageID, c.before);

        tap(LanguageSelection::languageButtonPosition(c.languageID));
        director().mainLoopStep();

        const std::vector<std::string> sound = {"stopAllEffects", "playEffect Button_Sound_5.ogg",
                                                "playEffect Tessaloo.ogg"};
        EXPECT_EQ(audioCalls(), sound);
        const petal::SettingsStore stored = reopenedStore();  // flushed to disk
        EXPECT_TRUE(stored.getBool(StoredKey::kIsLocalAppLanguage));
        EXPECT_EQ(stored.getInt(StoredKey::kMyLanguageCode), c.languageID);
        EXPECT_EQ(LanguageID, c.languageID);
        EXPECT_EQ(isLangOpen, 0);
        EXPECT_EQ(multi, nullptr);  // the old home screen and its pop-up are gone

        const HomeScreen* rebuilt = runningLayer<HomeScreen>();
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_NE(rebuilt, home_);
        EXPECT_TRUE(shows(rebuilt->titleSprite(2), c.thirdTitle));
        const std::string number = std::to_string(c.languageID);
        EXPECT_EQ(hostCalls().front(), "call_multilang " + number);
        EXPECT_EQ(host_.countCalls("call_multilang"), 2u);
    }
}

// A kill at any step of the choice's writes leaves on disk what the file held at that step; every
// such file must hold the old choice or the new one, never the flag without its code.
TEST_F(LanguagePopupTest, AKillAtAnyWriteOrRenameOfAChoiceLeavesTheOldOrTheNewChoice) {
    constexpr int kChosen = 4;
    struct Case {
        const char* what;
        std::optional<int> before;  // the stored choice when the pop-up opens
    };
    const Case cases[] = {{"no choice yet", std::nullopt}, {"French chosen before", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartDirector();
        resetGameState();
        petal::FileUtils& files = petal::FileUtils::shared();
        files.removeFile(petal::SettingsStore::kDefaultFileName);
        petal::SettingsStore::shared().open();
        if (c.before) {
            ZukStoreLanguageChoice(*c.before);
        }
        openPopup();
        const int oldLanguage = LanguageID;

        const std::string path = petal::SettingsStore::shared().path();
        std::vector<std::optional<std::string>> onDisk;  // at each step; nullopt: no file
        petal::setAtomicWriteProbe([&](const std::string& target, petal::AtomicWriteStep) {
            if (target == path) {
                onDisk.push_back(std::filesystem::exists(path)
                                     ? std::optional(petal::test::readFile(path))
                                     : std::nullopt);
            }
        });
        tap(LanguageSelection::languageButtonPosition(kChosen));
        petal::setAtomicWriteProbe({});
        director().mainLoopStep();
        ASSERT_FALSE(onDisk.empty());
        EXPECT_EQ(onDisk.back(), petal::test::readFile(path));

        for (size_t step = 0; step < onDisk.size(); ++step) {
            SCOPED_TRACE("killed at step " + std::to_string(step));
            if (onDisk[step]) {
                petal::test::writeFile(path, *onDisk[step]);
            } else {
                files.removeFile(petal::SettingsStore::kDefaultFileName);
            }
            const petal::SettingsStore& store = petal::SettingsStore::shared();
            petal::SettingsStore::shared().open();
            EXPECT_EQ(store.getBool(StoredKey::kIsLocalAppLanguage),
                      store.hasKey(StoredKey::kMyLanguageCode))
                << "the flag and the code reach the disk together";
            const std::optional<int> stored = ZukStoredLanguageChoice();
            EXPECT_TRUE(stored == c.before || stored == kChosen)
                << (onDisk[step] ? *onDisk[step] : "(no file)");
            EXPECT_FALSE(log_.has(petal::LogLevel::Warning, "ZukLanguage", {"ignoring"}));
            ZukResolveLanguageID();
            EXPECT_TRUE(LanguageID == oldLanguage || LanguageID == kChosen) << LanguageID;
        }
    }
}

TEST_F(LanguagePopupTest, CloseOnlyMovesThePopUpAwayAndASecondOneOpensAfterIt) {
    openPopup();
    tap(kClose);
    const std::vector<std::string> calls = {"showMore", "mainScreenTrue"};
    EXPECT_EQ(hostCalls(), calls);
    EXPECT_EQ(audioCalls(), std::vector<std::string>{"playEffect Button_Sound_5.ogg"});
    EXPECT_EQ(isLangOpen, 0);
    EXPECT_EQ(popup_->position(), LanguageSelection::kClosedPosition);
    EXPECT_EQ(popup_->parent(), home_);
    EXPECT_EQ(runningLayer<HomeScreen>(), home_);
    EXPECT_EQ(LanguageID, 10);
    EXPECT_FALSE(petal::SettingsStore::shared().hasKey(StoredKey::kIsLocalAppLanguage));

    // The home screen's buttons are reachable again: a second pop-up, the first stays away.
    forgetCalls();
    tap(kLanguageButton);
    ASSERT_NE(multi, nullptr);
    EXPECT_NE(multi, popup_);
    EXPECT_EQ(isLangOpen, 1);
    EXPECT_EQ(multi->position(), (petal::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(popup_->parent(), home_);
    EXPECT_EQ(popup_->position(), LanguageSelection::kClosedPosition);

    // The second one works like the first.
    tap(LanguageSelection::languageButtonPosition(7));
    director().mainLoopStep();
    EXPECT_EQ(LanguageID, 7);
    EXPECT_NE(runningLayer<HomeScreen>(), home_);
}

TEST_F(LanguagePopupTest, TheEmptyAreaTakesTapsAndDoesNothing) {
    openPopup();
    const bool gearOpen = home_->isSettingPanelOpen();
    // Between the buttons, on the box's margin, and over the home screen's gear and Play button.
    for (const petal::Vec2 at : {petal::Vec2{280.0f, 655.0f}, petal::Vec2{700.0f, 120.0f},
                                 petal::Vec2{90.0f, 120.0f}, petal::Vec2{280.0f, 480.0f}}) {
        SCOPED_TRACE(at.x);
        tap(at);
        EXPECT_TRUE(hostCalls().empty());
        EXPECT_TRUE(audioCalls().empty());
        EXPECT_EQ(isLangOpen, 1);
        EXPECT_EQ(home_->isSettingPanelOpen(), gearOpen);
        EXPECT_EQ(runningLayer<HomeScreen>(), home_);
        EXPECT_EQ(popup_->position(), (petal::Vec2{0.0f, 0.0f}));
    }
}

TEST_F(LanguagePopupTest, ItsBackKeyAsksForTheMoreGamesButtonEvenWhenClosed) {
    openPopup();
    tap(kClose);
    forgetCalls();
    // Closed, it is still on the screen's layer and hears the key after the screen does.
    pressBack();
    const std::vector<std::string> calls = {"getInstance", "showMore"};
    EXPECT_EQ(hostCalls(), calls);
}

}  // namespace
}  // namespace game::test
