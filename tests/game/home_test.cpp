// The home screen through the real director and input: its set-up (host calls, pictures, entry
// animations), the 5-second touch delay and the title squeeze, the design state it clears, its
// buttons and its back key with and without pop-ups.
#include <cmath>

#include "design/Phase1.h"
#include "game/screen_test_support.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "screens/HomeScreen.h"
#include "screens/LanguageSelection.h"

namespace game::test {
namespace {

// Tap points in design units. The first five are where the elements rest after their entry moves,
// so a tap on a button works only once it has arrived: until then kPlay, for one, is empty because
// the menu starts at y -500.
constexpr petal::Vec2 kTitleWord1{384.0f, 833.0f};
constexpr petal::Vec2 kHand{749.0f, 466.0f};
constexpr petal::Vec2 kPlay{217.0f, 527.0f};
constexpr petal::Vec2 kMiniGame{194.0f, 366.0f};
constexpr petal::Vec2 kLanguage{275.0f, 253.0f};
// The two pop-ups have their close buttons at different x positions, so the points can't be
// swapped.
constexpr petal::Vec2 kChooserClose{630.0f, 850.0f};
constexpr petal::Vec2 kPopupClose{675.0f, 850.0f};

class HomeTest : public ScreenTest {
  protected:
    // A failed assertion in here leaves only this helper, not the test that called it.
    void startHome() {
        start(HomeScreen::scene());
        home_ = runningLayer<HomeScreen>();
        ASSERT_NE(home_, nullptr);
    }
    /// Starts the home screen and runs it past its touch delay, with the buttons in place.
    void startHomeReady() {
        startHome();
        // 5.1 s is past both the 5 s touch delay and the arrival of the last button at 4.7 s. The
        // calls made by set-up are then dropped, so the first recorded call in a test belongs to
        // its own first action.
        runFor(5.1);
        forgetCalls();
    }

    // Not owned: the running scene holds the screen. The pointer must not be used after another
    // scene has replaced it, and startHome sets it anew.
    HomeScreen* home_ = nullptr;
};

TEST_F(HomeTest, SetUpTellsTheHostInOrderAndPlaysTheTitleSound) {
    // Must be set before the screen starts, because set-up turns the code into the language
    // number: "pt" gives the 10 seen in the host calls and in LanguageID.
    host_.setLanguageCode("pt");
    startHome();
    const std::vector<std::string> expected = {
        "call_multilang 10", "showMore", "call_multilang 10", "sendScreen Tessaloo_HomeScreen",
        "mainScreenTrue",
    };
    EXPECT_EQ(hostCalls(), expected);
    EXPECT_EQ(audioCalls(), std::vector<std::string>{"playEffect Tessaloo.ogg"});
    EXPECT_EQ(Which_Phase, 1);
    EXPECT_EQ(LanguageID, 10);
    EXPECT_TRUE(home_->isKeypadEnabled());
    // Touch stays off after set-up and comes on only when the delay has run out.
    EXPECT_FALSE(home_->isTouchEnabled());
}

TEST_F(HomeTest, PicturesStartWhereTheyShouldAndComeInOnTime) {
    startHome();
    const petal::Node* playMenu = home_->playItem()->parent();
    const petal::Node* miniGameMenu = home_->miniGameItem()->parent();
    const petal::Node* languageMenu = home_->languageItem()->parent();
    struct Element {
        const char* what;
        const petal::Node* node;
        const char* picture;  // null for menus
        int zOrder;
        petal::Vec2 start;
        float arrives;  // seconds after set-up
        petal::Vec2 end;
    };
    // Rows that move are in order of arrival, since the loop below only runs the clock forward.
    // The lights do not move, so their arrival is 0 and their start and end agree.
    const Element elements[] = {
        {"title 1", home_->titleSprite(0), "Main_frostel.png", 2, {384, -200}, 1.0f, {384, 833}},
        {"title 2", home_->titleSprite(1), "Main_nail.png", 3, {768, -200}, 2.0f, {216, 707}},
        {"title 3", home_->titleSprite(2), "Main_Main_art.png", 3, {0, -200}, 3.0f, {584, 692}},
        {"hand", home_->handSprite(), "Main_hand.png", 2, {1500, 466}, 4.0f, {749, 466}},
        {"lights", home_->lightSprite(), "Main_light.png", 3, {384, 918}, 0.0f, {384, 918}},
        {"play", playMenu, nullptr, 10, {217, -500}, 4.5f, {217, 527}},
        {"mini-game", miniGameMenu, nullptr, 10, {194, -500}, 4.6f, {194, 366}},
        {"language", languageMenu, nullptr, 10, {275, -500}, 4.7f, {275, 253}},
    };
    for (const Element& e : elements) {
        SCOPED_TRACE(e.what);
        ASSERT_NE(e.node, nullptr);
        EXPECT_EQ(e.node->parent(), home_);
        EXPECT_EQ(e.node->zOrder(), e.zOrder);
        EXPECT_EQ(e.node->position(), e.start);
        // Menus draw no picture of their own, so picture and scale are checked for sprites only;
        // the play item's scale is checked separately below.
        if (e.picture != nullptr) {
            EXPECT_TRUE(shows(e.node, e.picture));
            EXPECT_EQ(e.node->scaleX(), 1.0f);
            EXPECT_EQ(e.node->scaleY(), 1.0f);
        }
    }
    const auto* background = dynamic_cast<const petal::Sprite*>(home_->children().front());
    EXPECT_TRUE(shows(background, "background-1.png"));
    EXPECT_EQ(background->position(), (petal::Vec2{384, 512}));
    EXPECT_EQ(background->zOrder(), 1);
    // Puts the settings panel above the title words at 2 and 3 and below the button menus at 10.
    EXPECT_EQ(home_->settingPanelMenu()->zOrder(), 5);
    EXPECT_EQ(home_->playItem()->scale(), 1.0f);

    // Walk the clock; each element is still on its way a frame before it arrives and in place
    // from then on.
    double now = 0.0;
    for (const Element& e : elements) {
        if (e.arrives == 0.0f) {
            continue;
        }
        SCOPED_TRACE(e.what);
        // Stops 0.05 s, or 3 frames, before the arrival and then looks again 0.05 s after it.
        // Arrivals must be at least 0.1 s apart for this: after play at 4.5 s the clock stands at
        // 4.55, so the wait for the mini-game at 4.6 is 4.6 - 0.05 - 4.55 = 0 frames.
        runFor(e.arrives - 0.05 - now);
        EXPECT_NE(e.node->position(), e.end);
        runFor(0.1);
        now = e.arrives + 0.05;
        EXPECT_EQ(e.node->position(), e.end);
    }
}

TEST_F(HomeTest, EntryMovesOvershootAndTheFirstTwoWordsSwing) {
    startHome();
    runFor(0.75);  // back-out easing: past the end point three quarters of the way
    // The word travels 1033 units, from -200 to 833, so 40 past the end is about 4 percent of the
    // way. A move without overshoot would never get above 833.
    EXPECT_GT(home_->titleSprite(0)->position().y, 833.0f + 40.0f);

    struct Swing {
        double at;
        int word;
        float rotation;
    };
    // Each swing takes 0.3 s out and 0.3 s back, linearly: the first word starts at 1.5 s, is at
    // 10 degrees at 1.65, at 20 at 1.8 and upright at 2.1. Both words begin half a second after
    // they land, and the second word turns the other way.
    const Swing swings[] = {
        {1.5, 0, 0.0f},    {1.65, 0, 10.0f}, {1.8, 0, 20.0f}, {2.1, 0, 0.0f},
        {2.6, 0, 0.0f},    {2.9, 0, -20.0f}, {3.2, 0, 0.0f},  {2.5, 1, 0.0f},
        {2.65, 1, -10.0f}, {2.8, 1, -20.0f}, {3.1, 1, 0.0f},
    };
    for (const Swing& s : swings) {
        SCOPED_TRACE(s.at);
        // Times are counted from set-up and the rows do not rise throughout (3.2 is followed by
        // 2.5), so each row starts over with a new director and screen.
        restartDirector();
        startHome();
        runFor(s.at);
        EXPECT_NEAR(home_->titleSprite(s.word)->rotation(), s.rotation, 0.5f);
    }
}

TEST_F(HomeTest, LightsCycleThroughThreeFramesAndBack) {
    startHome();
    const char* frames[] = {"Main_light.png", "Main_light1.png", "Main_light2.png",
                            "Main_light.png", "Main_light1.png"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The first wait of 0.15 s puts the samples at 0.15, 0.45, 0.75, 1.05 and 1.35 s, in the
        // middle of each picture's 0.3 s, so being a frame early or late does not change the
        // result.
        runFor(i == 0 ? 0.15 : 0.3);
        EXPECT_TRUE(shows(home_->lightSprite(), frames[i]));
    }
}

TEST_F(HomeTest, TitleTapsAreIgnoredForFiveSecondsThenSqueezeOncePerSecond) {
    startHome();
    // By now the first word has landed and finished its swings, so the delay is the only reason
    // left for ignoring the tap.
    runFor(4.9);
    // Set-up has already played this same sound once; without clearing it the counts below would
    // start at 1.
    audio_.clearRecords();
    tap(kTitleWord1);
    EXPECT_EQ(effectPlays("Tessaloo.ogg"), 0);
    EXPECT_EQ(home_->titleSprite(0)->scaleX(), 1.0f);

    runFor(0.2);  // past 5 s
    tap(kHand);   // not on the title
    EXPECT_EQ(effectPlays("Tessaloo.ogg"), 0);

    tap(kTitleWord1);
    EXPECT_EQ(effectPlays("Tessaloo.ogg"), 1);
    EXPECT_TRUE(home_->isTitleBusy());
    // Two frames, well inside the 0.2 s squeeze, while all three words are visibly smaller
    // although only the first was tapped.
    runFor(0.03);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(home_->titleSprite(i)->scaleX(), 0.95f) << i;
        EXPECT_LT(home_->titleSprite(i)->scaleY(), 0.95f) << i;
    }
    runFor(0.5);
    // The squeeze is over but the title stays busy for a full second after the tap, so this tap is
    // ignored and the sound count stays at 1.
    tap({216.0f, 707.0f});  // the second word, within the second
    EXPECT_EQ(effectPlays("Tessaloo.ogg"), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(home_->titleSprite(i)->scaleX(), 1.0f) << i;  // the squeeze ran its 0.2 s
        EXPECT_EQ(home_->titleSprite(i)->scaleY(), 1.0f) << i;
    }

    runFor(0.5);  // the second is over
    EXPECT_FALSE(home_->isTitleBusy());
    tap({584.0f, 692.0f});  // the third word
    EXPECT_EQ(effectPlays("Tessaloo.ogg"), 2);
}

TEST_F(HomeTest, SetUpClearsThePerFingerDesignAndKeepsTheRest) {
    // Fills every slot, including those that belong to no finger, with values other than the
    // cleared ones, so that both clearing and keeping show up.
    for (int slot = 0; slot < kFingerSlots; ++slot) {
        selected_ring[slot] = 7;
        nail_painted[slot] = true;
        selected_pattern_for_finger[slot] = 12;
        selected_up_pattern_for_finger[slot] = 3;
    }
    readymade_nail = true;
    Selected_BG = 4;
    Selected_Finger = 2;
    Selected_Nail_Shape = 9;
    selected_finger_for_paint = 3;

    startHome();
    for (int slot = 0; slot < kFingerSlots; ++slot) {
        SCOPED_TRACE(slot);
        // Only slots 1 to 5 are cleared; slot 0 and any above 5 must keep what was written.
        const bool finger = slot >= 1 && slot <= 5;
        EXPECT_EQ(selected_ring[slot], finger ? 0 : 7);
        // A finger's flag goes back to false and the others stay true, hence the negation.
        EXPECT_EQ(nail_painted[slot], !finger);
        EXPECT_EQ(selected_pattern_for_finger[slot], finger ? 0 : 12);
        EXPECT_EQ(selected_up_pattern_for_finger[slot], finger ? 0 : 3);
    }
    EXPECT_FALSE(readymade_nail);
    EXPECT_EQ(Selected_BG, 4);
    EXPECT_EQ(Selected_Finger, 2);
    EXPECT_EQ(Selected_Nail_Shape, 9);
    EXPECT_EQ(selected_finger_for_paint, 3);
    // The background follows the kept Selected_BG: 4 gives background-4.png, where the start value
    // gave background-1.png.
    EXPECT_TRUE(shows(home_->children().front(), "background-4.png"));
}

TEST_F(HomeTest, PlayLeadsToTheFirstDesignScreenWhoseBackKeyComesHome) {
    startHomeReady();
    tap(kPlay);
    // The phase changes during the tap itself, while the new screen appears only with the next
    // director step below.
    EXPECT_EQ(Which_Phase, 2);
    EXPECT_EQ(hostCalls().front(), "hideMore");
    const std::vector<std::string> sound = {"stopAllEffects", "playEffect Button.ogg"};
    EXPECT_EQ(audioCalls(), sound);
    director().mainLoopStep();
    ASSERT_NE(runningLayer<Phase1>(), nullptr);
    EXPECT_EQ(host_.countCalls("mainScreenFalse"), 1u);

    pressBack();
    director().mainLoopStep();
    EXPECT_NE(runningLayer<HomeScreen>(), nullptr);
}

TEST_F(HomeTest, ButtonsOpenTheirPopUpsAtTheirZOrders) {
    startHomeReady();
    tap(kMiniGame);
    EXPECT_EQ(isOpenMore, 1);
    ASSERT_NE(miniGame, nullptr);
    EXPECT_EQ(miniGame->parent(), home_);
    EXPECT_EQ(miniGame->zOrder(), 1000);
    const std::vector<std::string> chooserCalls = {"hideMore", "mainScreenFalse", "hideMore",
                                                   "showInterstitialAd"};
    std::vector<std::string> calls = hostCalls();
    // Only the first four calls matter here. If there were fewer, resize would fill up with empty
    // texts and the comparison would fail instead of reading past the end.
    calls.resize(4);
    EXPECT_EQ(calls, chooserCalls);
    const std::vector<std::string> sound = {"stopAllEffects", "playEffect Button.ogg"};
    EXPECT_EQ(audioCalls(), sound);

    tap(kChooserClose);
    EXPECT_EQ(isOpenMore, 0);
    // The close button moves the chooser away but does not remove it, so the pointer is still
    // valid here.
    EXPECT_EQ(miniGame->position(), MiniGame_LevelScreen::kClosedPosition);

    // Drops the chooser's calls, so that the front entry below comes from the language button.
    forgetCalls();
    tap(kLanguage);
    EXPECT_EQ(isLangOpen, 1);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->parent(), home_);
    EXPECT_EQ(multi->zOrder(), 500);
    EXPECT_EQ(hostCalls().front(), "hideMore");
    EXPECT_EQ(audioCalls(), sound);
}

TEST_F(HomeTest, BackKeyClosesTheOpenPopUpOrGoesToTheHost) {
    struct Case {
        const char* what;
        petal::Vec2 opener;  // (0, 0): nothing opened
        std::vector<std::string> hostCalls;
        std::vector<std::string> audioCalls;
    };
    const Case cases[] = {
        // The chooser's own back-key handler runs after the screen's (Which_Phase 1: showMore).
        {"chooser open", kMiniGame, {"mainScreenTrue", "showMore"}, {}},
        // The language pop-up's own handler asks for the more-games button.
        {"language pop-up open", kLanguage, {"mainScreenTrue", "showMore"}, {}},
        {"nothing open", {0.0f, 0.0f}, {"getInstance"}, {"stopAllEffects"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game's variables outlive a director restart, so both are reset for each case. The
        // screen starts last because its set-up puts Which_Phase at 1, which decides what the
        // chooser's back key asks of the host.
        restartDirector();
        resetGameState();
        startHomeReady();
        if (c.opener != petal::Vec2{}) {
            tap(c.opener);
        }
        // Counted with the pop-up already open, so closing it must bring the number down by
        // exactly one.
        const size_t children = home_->childCount();
        forgetCalls();

        pressBack();
        EXPECT_EQ(hostCalls(), c.hostCalls);
        EXPECT_EQ(audioCalls(), c.audioCalls);
        EXPECT_EQ(isOpenMore, 0);
        EXPECT_EQ(isLangOpen, 0);
        // Unlike the close button, the back key removes the pop-up from the screen, and its global
        // pointer must be null by then.
        EXPECT_EQ(miniGame, nullptr);
        EXPECT_EQ(multi, nullptr);
        EXPECT_EQ(home_->childCount(), c.opener != petal::Vec2{} ? children - 1 : children);
        // The back key must leave this same screen running, not start a new home screen.
        EXPECT_EQ(runningLayer<HomeScreen>(), home_);

        // Once nothing is open, the next back goes to the host.
        forgetCalls();
        pressBack();
        EXPECT_EQ(hostCalls(), std::vector<std::string>{"getInstance"});
    }
}

TEST_F(HomeTest, ClosedPopUpsLeaveNoPointerBehindWhenTheScreenGoes) {
    startHomeReady();
    tap(kMiniGame);
    tap(kChooserClose);
    tap(kLanguage);
    tap(kPopupClose);
    ASSERT_NE(miniGame, nullptr);  // closed pop-ups stay children, out of sight
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->parent(), home_);

    tap(kPlay);
    director().mainLoopStep();  // the home scene is released here
    ASSERT_NE(runningLayer<Phase1>(), nullptr);
    // Both pop-ups are destroyed along with the home scene. These plain pointers would otherwise
    // still hold the old addresses, and later screens read the same globals.
    EXPECT_EQ(miniGame, nullptr);
    EXPECT_EQ(multi, nullptr);
    pressBack();  // Phase1's back key: isOpenMore is 0, so home again
    director().mainLoopStep();
    EXPECT_NE(runningLayer<HomeScreen>(), nullptr);
}

TEST_F(HomeTest, TitlePicturesFollowTheLanguage) {
    struct Case {
        int languageID;
        std::array<const char*, 3> files;
    };
    // Numbers without pictures of their own fall back to the set of 10: both 11 and -1 give the
    // Main files.
    const Case cases[] = {
        {10, {"Main_frostel.png", "Main_nail.png", "Main_Main_art.png"}},
        {4, {"Russian_frostel.png", "Russian_nail.png", "Spanish_art.png"}},
        {0,
         {"Chinese(Simplified)_frostel.png", "Chinese(Simplified)_nail.png",
          "Chinese(Simplified)_art.png"}},
        {2, {"german_frostel.png", "german_nail.png", "german_art.png"}},
        {11, {"Main_frostel.png", "Main_nail.png", "Main_Main_art.png"}},
        {-1, {"Main_frostel.png", "Main_nail.png", "Main_Main_art.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageID);
        const std::array<const char*, 3> files = HomeScreen::titlePictures(c.languageID);
        for (size_t i = 0; i < 3; ++i) {
            // Compares the characters; a plain comparison of the two pointers would only compare
            // addresses.
            EXPECT_STREQ(files[i], c.files[i]);
        }
    }
}

}  // namespace
}  // namespace game::test
