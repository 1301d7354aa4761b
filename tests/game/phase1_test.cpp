// The first design screen through the real director and input: what a fresh hand shows, the
// bottom buttons and their panels, the choices and their compliments, dragging rings onto the
// fingers, the ready-made art and its reset pop-up, paging with the real arrows, the home button
// and the back key. On real GL: painted nails cut out of their files (and what a missing or
// damaged file leaves), the state kept and cleared across the home screen, the photograph the
// next arrow saves, and what a frame of the screen costs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "design/Design_Portrait.h"
#include "design/Phase2.h"
#include "game/phase1_test_support.h"
#include "game/photograph_check.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "petal/particle_system.h"
#include "petal/ref_ptr.h"
#include "petal/render_texture.h"
#include "render/gl_fixture.h"
#include "screens/HomeScreen.h"
#include "state/NailDesignEvents.h"

namespace game::test {
namespace {

// complimentsPlayed adds up the plays of these files. A compliment missing from this list would
// still be counted by effectsPlayed, so the tests that compare both counts would fail.
constexpr const char* kCompliments[] = {"Wow gorgeous.ogg", "Wow that's superb.ogg", "Good one.ogg",
                                        "Wow that looks nice.ogg", "That looks beautiful.ogg"};
// Far outside the 768 by 1024 design area, so a menu moved here can be neither seen nor tapped.
// The tests compare it exactly.
constexpr petal::Vec2 kParkedMenu{100000000.0f, 100000000.0f};
// Between the ring targets of fingers 1 and 2, even at their largest pulse.
constexpr petal::Vec2 kBetweenFingers{335.0f, 520.0f};

using Shown = std::vector<std::string>;

// Helpers for reading the screen from outside: sounds are counted from the recorded audio calls,
// and sprites and menus are found among the layer's direct children by the picture they show. The
// tests act through taps and drags, then compare these readings with the screen's accessors and
// the global state.
class Phase1ScreenTest : public Phase1Test {
  protected:
    int complimentsPlayed() const {
        int plays = 0;
        // The sum over the whole list is used because the tests fix whether a compliment is
        // spoken, not which one.
        for (const char* line : kCompliments) {
            plays += effectPlays(line);
        }
        return plays;
    }
    int effectsPlayed() const {
        int plays = 0;
        for (const petal::AudioRecord& record : audio_.records()) {
            // The comparison adds 1 for a played effect and 0 for other audio calls. Tests set
            // this total beside the counts for named files, so an unexpected extra sound is
            // noticed.
            plays += record.operation == petal::AudioOperation::PlayEffect;
        }
        return plays;
    }
    /// The layer's sprite showing `picture` (the first one), or null.
    const petal::Sprite* spriteShowing(const std::string& picture) const {
        for (const petal::Node* child : phase1_->children()) {
            if (shows(child, picture)) {
                return dynamic_cast<const petal::Sprite*>(child);
            }
        }
        return nullptr;
    }
    /// The layer's menu holding the image button of `picture`, or null.
    const petal::Menu* menuOfButton(const std::string& picture) const {
        for (const petal::Node* child : phase1_->children()) {
            const auto* menu = dynamic_cast<const petal::Menu*>(child);
            // front() on an empty list is undefined, so a menu without items is passed over before
            // its first item is read. The search looks at no item but the first, which suits menus
            // that hold one button each.
            if (menu == nullptr || menu->children().empty()) {
                continue;
            }
            const auto* item = dynamic_cast<const petal::MenuItemSprite*>(menu->children().front());
            if (item != nullptr && shows(item->normalImage(), picture)) {
                return menu;
            }
        }
        return nullptr;
    }
    /// The smallest and largest scale of `node` over `seconds` of frames.
    std::pair<float, float> scaleRange(const petal::Node* node, double seconds) {
        // The scale before the first frame counts as well. The time is turned into frames at 60 a
        // second, so 0.7 s gives 42 steps; a pulse shorter than the time given shows both its
        // ends.
        float low = node->scaleX();
        float high = low;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            director().mainLoopStep();
            low = std::min(low, node->scaleX());
            high = std::max(high, node->scaleX());
        }
        return {low, high};
    }
};

TEST_F(Phase1ScreenTest, FreshHandShowsPlainNailsOfShapeOneNoRingsAndTheFirstPictures) {
    start(Phase1::scene());
    phase1_ = runningLayer<Phase1>();
    ASSERT_NE(phase1_, nullptr);
    // The comparison is exact: these two calls in this order and no others while the screen is
    // built.
    const std::vector<std::string> setUp = {"sendScreen Tessaloo_MiniGame_Phase1",
                                            "mainScreenFalse"};
    EXPECT_EQ(hostCalls(), setUp);
    EXPECT_TRUE(audioCalls().empty());
    EXPECT_TRUE(phase1_->isTouchEnabled());
    EXPECT_TRUE(phase1_->isKeypadEnabled());

    EXPECT_TRUE(shows(phase1_->backgroundSprite(), "background-1.png"));
    EXPECT_EQ(phase1_->backgroundSprite()->zOrder(), 1);
    EXPECT_TRUE(shows(phase1_->handSprite(), "hand_use_1.png"));
    EXPECT_EQ(phase1_->handSprite()->position(), (petal::Vec2{407.0f, 287.0f}));
    EXPECT_FALSE(phase1_->readymadeOverlay()->isVisible());
    for (int finger = 1; finger <= Phase1::kFingers; ++finger) {
        SCOPED_TRACE(finger);
        const petal::Sprite* nail = phase1_->smallNail(finger);
        EXPECT_TRUE(nail->isVisible());
        EXPECT_TRUE(shows(nail, "nai_use_small_1.png"));
        EXPECT_EQ(nail->position(), kSmallNails[finger]);
        EXPECT_EQ(nail->zOrder(), 3);
        // The background has z 1 and the plain nails z 3, so at z 0 a painted nail is covered
        // without being made invisible.
        EXPECT_EQ(phase1_->paintedNail(finger)->zOrder(), 0) << "under the background";
        EXPECT_FALSE(phase1_->fingerRing(finger)->isVisible());
        EXPECT_EQ(phase1_->fingerRing(finger)->position(), kFingerRings[finger]);
        EXPECT_FALSE(phase1_->ringTarget(finger)->isVisible());
        EXPECT_EQ(phase1_->ringTarget(finger)->position(), kFingerRings[finger]);
    }
    EXPECT_EQ(phase1_->currentCategory(), 0);
    EXPECT_EQ(spriteShowing("Scroll_panel.png")->position(), OptionPanels::kParked);
    for (int kind = 1; kind <= kPanelKinds; ++kind) {
        EXPECT_TRUE(shown(static_cast<PanelKind>(kind)).empty()) << kind;
    }

    // The hint sits on one of the small nails and pulses between s and 1.1 s.
    const petal::Sprite* hint = phase1_->fingerHint();
    EXPECT_TRUE(shows(hint, "zoom hint.png"));
    EXPECT_EQ(hint->zOrder(), 10);
    // The finger tables are indexed from 1, so the search skips entry 0. Whichever of the nails
    // the hint has picked is accepted.
    EXPECT_NE(std::find(std::begin(kSmallNails) + 1, std::end(kSmallNails), hint->position()),
              std::end(kSmallNails));
    const auto [low, high] = scaleRange(hint, 1.3);
    EXPECT_NEAR(low, 1.0f, 0.01f);
    EXPECT_NEAR(high, 1.1f, 0.01f);
}

TEST_F(Phase1ScreenTest, BottomButtonsSpeakPulseAndOpenTheirKind) {
    struct Case {
        int category;
        const char* voice;  // null: the click alone
        Shown page1;
    };
    // The categories have the same numbers as PanelKind, which lets the loop below cast between
    // them. Category 1 comes round again at the end to show that a kind opens properly after
    // others have been used.
    const Case cases[] = {
        {1, "Change the background.ogg", {"1@798", "2@620", "3@434"}},
        {2, nullptr, {"1@798", "2@620", "3@434"}},
        {3, "Shape the nails.ogg", {"1@868", "2@774", "3@671", "4@571", "5@487", "6@400"}},
        {4, "Can i have a nice ring for me.ogg", {"1@819", "2@719", "3@619", "4@519", "5@419"}},
        {5, "I want the readymade nail art.ogg", {"1@819", "2@681", "3@563", "4@410"}},
        {1, "Change the background.ogg", {"1@798", "2@620", "3@434"}},  // after another kind
    };
    startPhase1();
    const petal::Sprite* frame = spriteShowing("Scroll_panel.png");
    const petal::Menu* up = menuOfButton("Scroll_panel_UP.png");
    const petal::Menu* down = menuOfButton("Scroll_panel_DOWN.png");
    ASSERT_TRUE(frame && up && down);
    const petal::Sprite* lastTapped = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        forgetCalls();
        openKind(c.category);
        EXPECT_EQ(effectPlays("Button.ogg"), 1);
        // The total is the click plus the voice, or the click alone for hands, so nothing else may
        // sound.
        EXPECT_EQ(effectsPlayed(), c.voice != nullptr ? 2 : 1);
        if (c.voice != nullptr) {
            EXPECT_EQ(effectPlays(c.voice), 1);
        }
        EXPECT_EQ(phase1_->currentCategory(), c.category);
        EXPECT_EQ(frame->position(), OptionPanels::kFramePlace);
        EXPECT_EQ(up->position(), OptionPanels::kUpArrowPlace);
        EXPECT_EQ(down->position(), OptionPanels::kDownArrowPlace);
        EXPECT_TRUE(phase1_->panels().isUpActive());
        EXPECT_FALSE(phase1_->panels().isDownActive());
        for (int kind = 1; kind <= kPanelKinds; ++kind) {
            // Opening a kind must also put the previous one away: the tapped kind shows its first
            // page and the others show nothing.
            EXPECT_EQ(shown(static_cast<PanelKind>(kind)), kind == c.category ? c.page1 : Shown{})
                << "kind " << kind;
        }

        const petal::Sprite* button = phase1_->bottomButton(c.category);
        // Read before scaleRange runs its 42 frames. If the earlier button were still pulsing, its
        // scale would have moved on by the comparison below.
        const float stoppedAt = lastTapped != nullptr ? lastTapped->scaleX() : 0.0f;
        const auto [low, high] = scaleRange(button, 0.7);
        EXPECT_NEAR(low, 1.0f, 0.02f);
        EXPECT_NEAR(high, 1.1f, 0.01f);
        // Tapping the same button twice running would leave it pulsing, so that pair is left out
        // of the check.
        if (lastTapped != nullptr && lastTapped != button) {
            EXPECT_EQ(lastTapped->scaleX(), stoppedAt) << "the last button's pulse stopped";
        }
        lastTapped = button;
    }
}

TEST_F(Phase1ScreenTest, ChoicesChangeTheHandAndTheStateAndSomeEarnACompliment) {
    struct Case {
        const char* what;
        PanelKind kind;
        int k;
        const char* sound;
        bool compliment;
    };
    // Each kind has choices with a compliment and choices without one, so both sound counts are
    // tried for each.
    const Case cases[] = {
        {"background 3", PanelKind::Background, 3, "Background.ogg", true},
        {"background 2", PanelKind::Background, 2, "Background.ogg", false},
        {"hand 1", PanelKind::Hand, 1, "Hand colour.ogg", true},
        {"hand 2", PanelKind::Hand, 2, "Hand colour.ogg", false},
        {"nail shape 5", PanelKind::Nail, 5, "Nail .ogg", true},
        {"nail shape 6", PanelKind::Nail, 6, "Nail .ogg", false},
        {"nail shape 1", PanelKind::Nail, 1, "Nail .ogg", true},
        {"ready-made art 1", PanelKind::ReadyNail, 1, "Texture.ogg", true},
        {"ready-made art 2", PanelKind::ReadyNail, 2, "Texture.ogg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new director and fresh state. Without this an earlier choice would
        // still be set, and the checks that the other choices are at 1 would fail.
        restartDirector();
        resetGameState();
        startPhase1();
        openKind(static_cast<int>(c.kind));
        runFor(0.1);
        // The button's click and voice are dropped from the record here, so the counts below
        // belong to the thumbnail alone.
        forgetCalls();
        tap(place(c.kind, c.k));
        EXPECT_EQ(effectPlays(c.sound), 1);
        EXPECT_EQ(complimentsPlayed(), c.compliment ? 1 : 0);
        EXPECT_EQ(effectsPlayed(), c.compliment ? 2 : 1);
        switch (c.kind) {
            case PanelKind::Background:
                EXPECT_EQ(Selected_BG, c.k);
                EXPECT_TRUE(shows(phase1_->backgroundSprite(),
                                  "background-" + std::to_string(c.k) + ".png"));
                break;
            case PanelKind::Hand:
                EXPECT_EQ(Selected_Finger, c.k);
                EXPECT_TRUE(
                    shows(phase1_->handSprite(), "hand_use_" + std::to_string(c.k) + ".png"));
                break;
            case PanelKind::ReadyNail:
                EXPECT_TRUE(readymade_nail);
                EXPECT_TRUE(phase1_->readymadeOverlay()->isVisible());
                EXPECT_TRUE(shows(phase1_->readymadeOverlay(),
                                  "use_Radimate-nail-" + std::to_string(c.k) + ".png"));
                break;
            // What is left is the nail shape, the one choice that changes five sprites at once.
            default:
                EXPECT_EQ(Selected_Nail_Shape, c.k);
                for (int finger = 1; finger <= Phase1::kFingers; ++finger) {
                    // A chosen shape is drawn from the nail_thumb pictures, even shape 1, while a
                    // fresh hand starts with nai_use_small_1.png.
                    EXPECT_TRUE(shows(phase1_->smallNail(finger),
                                      "nail_thumb_" + std::to_string(c.k) + ".png"))
                        << finger;
                    EXPECT_TRUE(phase1_->smallNail(finger)->isVisible());
                }
                break;
        }
        // The other choices stay as they started.
        EXPECT_EQ(Selected_BG, c.kind == PanelKind::Background ? c.k : 1);
        EXPECT_EQ(Selected_Finger, c.kind == PanelKind::Hand ? c.k : 1);
        EXPECT_EQ(Selected_Nail_Shape, c.kind == PanelKind::Nail ? c.k : 1);
        EXPECT_EQ(runningLayer<Phase1>(), phase1_) << "a thumbnail keeps the screen";
    }
}

TEST_F(Phase1ScreenTest, RingsDraggedOntoFingersReplaceTheirRingAndOthersGoHome) {
    struct Drop {
        const char* what;
        int ring;
        petal::Vec2 at;
        int finger;  // 0: lands nowhere
        // The list starts at finger 1, so entry 0 is finger 1 and entry 4 is finger 5.
        std::vector<int> worn;
    };
    // The drops build on one another on a single screen. Ring 9 takes the place of ring 7 on
    // finger 2 and is then worn on finger 5 as well, because the thumbnail goes home after each
    // drop and can be dragged again. A miss leaves the worn rings as they were.
    const Drop drops[] = {
        {"ring 7 between fingers 1 and 2", 7, kBetweenFingers, 0, {0, 0, 0, 0, 0}},
        {"ring 7 onto finger 2", 7, kFingerRings[2], 2, {0, 7, 0, 0, 0}},
        {"ring 9 onto finger 2", 9, kFingerRings[2], 2, {0, 9, 0, 0, 0}},
        {"ring 9 again, onto finger 5", 9, kFingerRings[5], 5, {0, 9, 0, 0, 9}},
        {"ring 6 far off the hand", 6, {700.0f, 950.0f}, 0, {0, 9, 0, 0, 9}},
    };
    // Where the burst appears for each finger. Entry 0 is a filler, so the table can be read with
    // the finger number.
    constexpr petal::Vec2 kRingBursts[6] = {{},         {292, 494}, {370, 497},
                                            {450, 484}, {512, 450}, {570, 336}};
    startPhase1();
    openKind(4);
    pageUp();  // rings 6..10
    ASSERT_EQ(phase1_->panels().ringPage(), 2);
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.what);
        const petal::Sprite* thumb = phase1_->panels().thumbnail(PanelKind::Ring, d.ring);
        const petal::Vec2 home = place(PanelKind::Ring, d.ring);
        ASSERT_EQ(thumb->position(), home);
        forgetCalls();

        // The false keeps the touch down at the target, so the state in the middle of the drag can
        // be checked before liftAt ends it.
        drag(home, d.at, false);
        EXPECT_EQ(effectPlays("Button.ogg"), 1);
        // The compliment belongs to the ring picked up, not to its landing. Ring 6 gives (6 - 1) %
        // 5 = 0 and earns one although it is dropped off the hand; rings 7 and 9 give 1 and 3 and
        // earn none.
        EXPECT_EQ(complimentsPlayed(), (d.ring - 1) % 5 == 0 ? 1 : 0);
        EXPECT_TRUE(phase1_->isDraggingRing());
        EXPECT_EQ(thumb->position(), d.at);
        EXPECT_EQ(thumb->zOrder(), 50);
        // Home and next are moved away for the length of the drag and must be back in place after
        // the lift.
        EXPECT_EQ(phase1_->homeMenu()->position(), kParkedMenu);
        EXPECT_EQ(phase1_->nextMenu()->position(), kParkedMenu);
        for (int finger = 1; finger <= Phase1::kFingers; ++finger) {
            EXPECT_TRUE(phase1_->ringTarget(finger)->isVisible()) << finger;
            // The targets pulse, so their scale is checked against the low end of 0.4 with a
            // little tolerance, not for one exact value.
            EXPECT_GE(phase1_->ringTarget(finger)->scaleX(), 0.4f - 0.01f) << finger;
        }

        liftAt(d.at);
        EXPECT_FALSE(phase1_->isDraggingRing());
        // The thumbnail returns to its place whether or not the ring landed. On a finger the ring
        // is shown by a sprite of its own.
        EXPECT_EQ(thumb->position(), home);
        EXPECT_EQ(thumb->zOrder(), 6);
        EXPECT_EQ(phase1_->homeMenu()->position(), kHomeButton);
        EXPECT_EQ(phase1_->nextMenu()->position(), kNextArrow);
        EXPECT_EQ(ringsWorn(), d.worn);
        EXPECT_EQ(effectPlays("Ring.ogg"), d.finger != 0 ? 1 : 0);
        for (int finger = 1; finger <= Phase1::kFingers; ++finger) {
            SCOPED_TRACE(finger);
            EXPECT_FALSE(phase1_->ringTarget(finger)->isVisible());
            const petal::Sprite* ring = phase1_->fingerRing(finger);
            const int worn = d.worn[static_cast<size_t>(finger - 1)];
            EXPECT_EQ(ring->isVisible(), worn != 0);
            if (worn != 0) {
                EXPECT_TRUE(shows(ring, "use_ring-" + std::to_string(worn) + ".png"));
                EXPECT_EQ(ring->position(), kFingerRings[finger]);
            }
        }
        // A miss sets off no burst, so its position says something just after a landing.
        if (d.finger != 0) {
            EXPECT_EQ(phase1_->ringBurst()->position(), kRingBursts[d.finger]);
        }
    }
}

TEST_F(Phase1ScreenTest, RingsWornAtStartShowAndTheLastThumbnailTakesThemAllOff) {
    // The rings must be in the global state before the screen starts, since the finger sprites are
    // set up from it.
    selected_ring[1] = 3;
    selected_ring[4] = 38;
    startPhase1();
    EXPECT_TRUE(phase1_->fingerRing(1)->isVisible());
    EXPECT_TRUE(shows(phase1_->fingerRing(1), "use_ring-3.png"));
    EXPECT_TRUE(shows(phase1_->fingerRing(4), "use_ring-38.png"));
    EXPECT_FALSE(phase1_->fingerRing(2)->isVisible());

    openKind(4);
    // Thumbnail 39 is on the last page: seven ups lead to page 8, which starts with ring 7 * 5 + 1
    // = 36.
    pageUp(7);
    ASSERT_EQ(shown(PanelKind::Ring), (Shown{"36@819", "37@719", "38@619", "39@519"}));
    forgetCalls();
    tap(place(PanelKind::Ring, 39));
    EXPECT_EQ(ringsWorn(), (std::vector<int>{0, 0, 0, 0, 0}));
    // Thumbnail 39 acts as a button. It clears the five fingers on a tap, starts no drag and stays
    // where it is.
    EXPECT_FALSE(phase1_->isDraggingRing());
    EXPECT_EQ(effectPlays("Button.ogg"), 1);
    EXPECT_EQ(complimentsPlayed(), 0);
    for (int finger = 1; finger <= Phase1::kFingers; ++finger) {
        EXPECT_FALSE(phase1_->fingerRing(finger)->isVisible()) << finger;
        EXPECT_FALSE(phase1_->ringTarget(finger)->isVisible()) << finger;
    }
    EXPECT_EQ(phase1_->panels().thumbnail(PanelKind::Ring, 39)->position(),
              place(PanelKind::Ring, 39));
}

TEST_F(Phase1ScreenTest, ReadyMadeArtAsksBeforeANailIsPaintedAndYesDropsIt) {
    startPhase1();
    openKind(5);
    tap(place(PanelKind::ReadyNail, 2));
    ASSERT_TRUE(readymade_nail);
    EXPECT_TRUE(phase1_->readymadeOverlay()->isVisible());
    EXPECT_TRUE(shows(phase1_->readymadeOverlay(), "use_Radimate-nail-2.png"));
    for (int finger = 1; finger <= Phase1::kFingers; ++finger) {
        EXPECT_FALSE(phase1_->smallNail(finger)->isVisible()) << finger;
    }

    // A nail under the art opens the pop-up instead of the second screen; the pop-up is only
    // built then, not with the screen.
    EXPECT_EQ(phase1_->resetPopup(), nullptr);
    EXPECT_FALSE(phase1_->isResetPopupOpen());
    forgetCalls();
    tap(kSmallNails[3]);
    ASSERT_NE(phase1_->resetPopup(), nullptr);
    EXPECT_EQ(phase1_->resetPopup()->parent(), phase1_);
    EXPECT_EQ(phase1_->resetPopup()->zOrder(), 1000);
    // The tapped finger is recorded before the question is answered, so that Yes knows which nail
    // to open.
    EXPECT_EQ(selected_finger_for_paint, 3);
    EXPECT_EQ(effectPlays("Button.ogg"), 1);
    // The pop-up counts as open only when its opening has finished: at 0.1 s it has not, and after
    // another 0.35 s it has.
    runFor(0.1);
    ASSERT_EQ(runningLayer<Phase1>(), phase1_);
    EXPECT_FALSE(phase1_->isResetPopupOpen()) << "still opening";
    runFor(0.35);
    ASSERT_TRUE(phase1_->isResetPopupOpen());

    // The next arrow does nothing while it is open, by tap or by its handler.
    tap(kNextArrow);
    // The handler is called directly as well, because a tap could be stopped by the pop-up before
    // it reached the arrow. The refusal has to hold inside the handler too, without disabling the
    // arrow or saving a photograph.
    phase1_->method_two(phase1_->nextItem());
    runFor(0.1);
    ASSERT_EQ(runningLayer<Phase1>(), phase1_);
    EXPECT_TRUE(phase1_->nextItem()->isEnabled());
    EXPECT_TRUE(phase1_->isTouchEnabled());
    EXPECT_EQ(phase1_->nextMenu()->position(), kNextArrow);
    EXPECT_FALSE(std::filesystem::exists(writable() + "/Image_Save.png"));

    // No closes it and keeps the art.
    forgetCalls();
    tap(kResetNo);
    EXPECT_EQ(effectPlays("Button.ogg"), 1);
    runFor(0.35);
    ASSERT_EQ(runningLayer<Phase1>(), phase1_);
    // The closed pop-up stays on the layer at scale 0. It is not removed, so resetPopup() is still
    // non-null after No.
    EXPECT_EQ(phase1_->resetPopup()->scaleX(), 0.0f);
    EXPECT_TRUE(readymade_nail);
    EXPECT_TRUE(phase1_->readymadeOverlay()->isVisible());
    EXPECT_FALSE(phase1_->smallNail(3)->isVisible());

    // Yes drops it, brings the plain nails back and paints the finger tapped last.
    tap(kSmallNails[4]);
    runFor(0.45);
    ASSERT_TRUE(phase1_->isResetPopupOpen());
    // Yes replaces the running scene. The reference keeps the old screen alive, so that its nails
    // and overlay can be checked afterwards.
    const petal::RefPtr<Phase1> kept(phase1_);
    // The second screen empties the texture cache as it is built: hold the plain nail's picture.
    const petal::RefPtr<petal::Texture> plainNail(
        petal::TextureCache::shared().load("nail_thumb_1.png"));
    forgetCalls();
    tap(kResetYes);
    EXPECT_EQ(effectPlays("Button.ogg"), 1);
    EXPECT_NE(runningLayer<Phase2>(), nullptr);
    EXPECT_EQ(selected_finger_for_paint, 4);
    EXPECT_FALSE(readymade_nail);
    EXPECT_EQ(kept->resetPopup()->scaleX(), 0.0f);
    EXPECT_FALSE(kept->readymadeOverlay()->isVisible());
    for (int finger = 1; finger <= Phase1::kFingers; ++finger) {
        EXPECT_TRUE(kept->smallNail(finger)->isVisible()) << finger;
        // Compared by address with the texture held above. After the cache has been emptied,
        // loading the file by name would give a different object.
        EXPECT_EQ(kept->smallNail(finger)->texture(), plainNail.get()) << finger;
    }
}

// The close-up a nail opens and the portrait the next arrow opens decode no picture as they
// are built: the first design screen has had them decoded while it idled. Back from the
// close-up, the first design screen decodes none of its own again either.
TEST_F(Phase1ScreenTest, TheNextScreensPicturesAreDecodedWhileTheScreenIdles) {
    struct Case {
        const char* name;
        petal::Vec2 tapAt;
        bool portrait;
    };
    const Case cases[] = {{"close-up", kSmallNails[3], false}, {"portrait", kNextArrow, true}};
    // The portrait's own pictures (the fixture's pack has only those the other screens need).
    std::vector<StandIn> portrait;
    const auto numbered = [&portrait](const char* format, int count) {
        for (int k = 1; k <= count; ++k) {
            char name[64];
            std::snprintf(name, sizeof name, format, k);
            // The number goes into the colour, so the pictures of one series differ. With a count
            // of 24 the largest value is 240, which fits the byte; from 26 on it would wrap.
            portrait.push_back({name, 80, 80, {static_cast<uint8_t>(k * 10), 90, 200, 255}});
        }
    };
    for (const char* format :
         {"Pencil_Color_%d.png", "Highlighter_Color_%d.png", "Chalk_Color_%d.png",
          "TwoColor_Color_%d.png", "Stickers_Thumbs (%d).png"}) {
        numbered(format, 24);
    }
    for (const char* name : {"Portrait_background.png", "opacity-panel.png", "opacity_button.png",
                             "Main_Button_pencil1.png", "Main_Button_RainbowPen5.png",
                             "RainbowPen_pen.png", "Paint.png", "Sticker.png", "Eraser.png"}) {
        portrait.push_back({name, 100, 100, kButtonColor});
    }
    writeStandIns(portrait);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartDirector();  // the screen is built inside the first frame, as a tap builds it
        startPhase1();
        runFor(1.0);
        // An empty queue means the decoding ahead has finished. Leaving earlier could put part of
        // that work into the change of screen.
        EXPECT_EQ(director().idleTaskCount(), 0u);
        // The counter runs on across screens and cases, so it is read here and later compared with
        // itself.
        const int64_t decoded = petal::TextureCache::filesDecoded();
        if (c.portrait) {
            leaveForPortrait();
        } else {
            tap(c.tapAt);
        }
        ASSERT_TRUE(c.portrait ? runningLayer<Design_Portrait>() != nullptr
                               : runningLayer<Phase2>() != nullptr);
        EXPECT_EQ(petal::TextureCache::filesDecoded(), decoded);
        if (!c.portrait) {
            // The close-up idles for a second before it is left. The count is still compared with
            // the one taken before the tap, so the close-up may decode nothing in that second
            // either.
            runFor(1.0);
            leaveCloseUp();
            EXPECT_EQ(petal::TextureCache::filesDecoded(), decoded) << "back from the close-up";
        }
    }
}

TEST_F(Phase1ScreenTest, NailWithoutArtOpensTheSecondScreenForThatFinger) {
    for (int finger = 1; finger <= Phase1::kFingers; ++finger) {
        SCOPED_TRACE(finger);
        // The tap leaves the screen, so each finger needs a fresh one to start from.
        restartDirector();
        startPhase1();
        forgetCalls();
        tap(kSmallNails[finger]);
        EXPECT_NE(runningLayer<Phase2>(), nullptr);
        EXPECT_EQ(selected_finger_for_paint, finger);
        // The calls were forgotten just before the tap, so the one sendScreen is that of the
        // second screen.
        EXPECT_EQ(host_.countCalls("sendScreen"), 1u);
    }
}

TEST_F(Phase1ScreenTest, InstantPagesShowTheirThumbnailsAtTheirPlaces) {
    struct Case {
        const char* what;
        int category;
        int ups;
        int downs;
        Shown shown;
        bool upActive;
        bool downActive;
    };
    // Ups are pressed first, then downs. Seven ups reach ring page 8 and one down returns to page
    // 7, which begins with ring 6 * 5 + 1 = 31. The arrow flags cover a first page, middle pages
    // and last pages.
    const Case cases[] = {
        {"ring page 8", 4, 7, 0, {"36@819", "37@719", "38@619", "39@519"}, false, true},
        {"ring page 7 from 8",
         4,
         7,
         1,
         {"31@819", "32@719", "33@619", "34@519", "35@419"},
         true,
         true},
        {"ring page 2 back to 1",
         4,
         1,
         1,
         {"1@819", "2@719", "3@619", "4@519", "5@419"},
         true,
         false},
        {"ready-made page 3", 5, 2, 0, {"9@819", "10@692", "11@563", "12@410"}, true, true},
        {"ready-made page 4", 5, 3, 0, {"13@839", "14@712", "15@563", "16@410"}, false, true},
        {"hands page 2", 2, 1, 0, {"4@798"}, false, true},
        {"backgrounds page 2 and back", 1, 1, 1, {"1@798", "2@620", "3@434"}, true, false},
        {"nail shapes page 2",
         3,
         1,
         0,
         {"7@848", "8@754", "9@651", "10@551", "11@467", "12@380"},
         false,
         true},
    };
    startPhase1();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening a kind puts it back on page 1, so the presses of an earlier case on the same
        // screen do not add up.
        openKind(c.category);
        for (int i = 0; i < c.ups; ++i) {
            // Clearing the record before each press makes the click count belong to that press
            // alone.
            forgetCalls();
            pageUp();
            EXPECT_EQ(effectPlays("Button.ogg"), 1);
            runFor(0.7);  // past an animated page turn
        }
        for (int i = 0; i < c.downs; ++i) {
            pageDown();
            runFor(0.7);
        }
        EXPECT_EQ(shown(static_cast<PanelKind>(c.category)), c.shown);
        EXPECT_EQ(phase1_->panels().isUpActive(), c.upActive);
        EXPECT_EQ(phase1_->panels().isDownActive(), c.downActive);
    }
}

TEST_F(Phase1ScreenTest, RingsStartAgainOnPageOneAfterAnotherKind) {
    startPhase1();
    openKind(4);
    // Four ups lead to page 5, whose first ring is 4 * 5 + 1 = 21. From there a restart at page 1
    // cannot be confused with a page that was kept.
    pageUp(4);
    ASSERT_EQ(phase1_->panels().ringPage(), 5);
    ASSERT_EQ(shown(PanelKind::Ring).front(), "21@819");
    openKind(2);
    EXPECT_TRUE(shown(PanelKind::Ring).empty());
    openKind(4);
    EXPECT_EQ(phase1_->panels().ringPage(), 1);
    EXPECT_EQ(shown(PanelKind::Ring), (Shown{"1@819", "2@719", "3@619", "4@519", "5@419"}));
    EXPECT_FALSE(phase1_->panels().isDownActive());
    // A thumbnail of page 5 no longer takes a tap where it sat.
    tap(place(PanelKind::Ring, 21));
    EXPECT_FALSE(phase1_->isDraggingRing());
}

TEST_F(Phase1ScreenTest, DimmedArrowDoesNotReact) {
    struct Case {
        const char* what;
        int category;
        int ups;
        petal::Vec2 arrow;
        Shown shown;
    };
    const Case cases[] = {
        {"down on ring page 1", 4, 0, kDownArrow, {"1@819", "2@719", "3@619", "4@519", "5@419"}},
        {"up on ring page 8", 4, 7, kUpArrow, {"36@819", "37@719", "38@619", "39@519"}},
        {"down on ready-made page 1", 5, 0, kDownArrow, {"1@819", "2@681", "3@563", "4@410"}},
        {"up on ready-made page 4", 5, 3, kUpArrow, {"13@839", "14@712", "15@563", "16@410"}},
        {"up on hands page 2", 2, 1, kUpArrow, {"4@798"}},
        {"down on nail shapes page 1",
         3,
         0,
         kDownArrow,
         {"1@868", "2@774", "3@671", "4@571", "5@487", "6@400"}},
    };
    startPhase1();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openKind(c.category);
        // A count of 0 leaves the kind on its first page, where the down arrow is the dimmed one.
        pageUp(c.ups);
        runFor(0.7);
        // Both page numbers are kept, so a press that turned the page of the wrong kind would show
        // as well.
        const int ringPage = phase1_->panels().ringPage();
        const int readyPage = phase1_->panels().readyNailPage();
        // The presses that led here made their own clicks. With those forgotten, the dimmed arrow
        // has to stay silent, not merely fail to turn the page.
        forgetCalls();
        tap(c.arrow);
        runFor(0.7);
        EXPECT_EQ(effectsPlayed(), 0);
        EXPECT_EQ(shown(static_cast<PanelKind>(c.category)), c.shown);
        EXPECT_EQ(phase1_->panels().ringPage(), ringPage);
        EXPECT_EQ(phase1_->panels().readyNailPage(), readyPage);
    }
}

// A down turns page 1 back on with a 0.3 s wait and a 0.3 s growth; an up within that growth
// stops it and shrinks the thumbnails from where they had got to.
TEST_F(Phase1ScreenTest, UpDuringTheGrowBackShrinksFromTheCurrentScale) {
    startPhase1();
    openKind(3);
    pageUp();
    runFor(0.7);
    pageDown();
    // The page turn waits 0.3 s first, so this is 0.05 s into a growth of 0.3 s.
    runFor(0.35);  // a sixth of the way into the growth: back-out has not overshot yet
    const petal::Sprite* first = phase1_->panels().thumbnail(PanelKind::Nail, 1);
    const float caught = first->scaleX();
    // The bounds make sure the growth was really caught on the way: it has begun, and it is still
    // short of the nails' full scale of 0.7.
    ASSERT_GT(caught, 0.05f);
    ASSERT_LT(caught, 0.65f);
    pageUp();
    // The highest scale is tracked from the press onwards. Looking at the end alone would miss a
    // thumbnail that first grew to full size and then shrank.
    float high = first->scaleX();
    // 40 frames at 60 a second are about 0.67 s, enough for the 0.3 s shrink and the 0.3 s growth
    // of page 2.
    for (int frame = 0; frame < 40; ++frame) {
        director().mainLoopStep();
        high = std::max(high, first->scaleX());
    }
    EXPECT_LT(high, caught * 1.15f) << "the growth went on";
    EXPECT_EQ(first->scaleX(), 0.0f);
    EXPECT_EQ(shown(PanelKind::Nail),
              (Shown{"7@848", "8@754", "9@651", "10@551", "11@467", "12@380"}));
    EXPECT_NEAR(phase1_->panels().thumbnail(PanelKind::Nail, 7)->scaleX(), 0.7f, 1e-4f);
}

TEST_F(Phase1ScreenTest, HomeTwiceInOneFrameChangesTheSceneOnce) {
    struct Case {
        const char* what;
        bool secondIsBackKey;
    };
    const Case cases[] = {{"home button twice", false}, {"home button then back key", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartDirector();
        startPhase1();
        const petal::Scene* before = director().runningScene();
        forgetCalls();
        // Both presses are queued before a frame runs, so a single mainLoopStep has to deal with
        // them together. The second one arrives before the change of scene has taken effect.
        for (int i = 0; i < 2; ++i) {
            if (i == 1 && c.secondIsBackKey) {
                director().queueKeyBack();
                continue;
            }
            director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(kHomeButton));
            director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(kHomeButton));
        }
        // Taken before the step that leaves the screen, so that its switches can still be read
        // once another scene is running.
        const petal::RefPtr<Phase1> kept(phase1_);
        director().mainLoopStep();
        runFor(0.5);
        EXPECT_NE(director().runningScene(), before);
        EXPECT_NE(runningLayer<HomeScreen>(), nullptr);
        EXPECT_EQ(homeScreensEntered(), 1u);
        // One click and one home screen show that the second press was dropped entirely. The
        // checks below show how: leaving turns off the home item, touches and keys.
        EXPECT_EQ(effectPlays("Button.ogg"), 1);
        EXPECT_FALSE(kept->homeItem()->isEnabled());
        EXPECT_FALSE(kept->isTouchEnabled());
        EXPECT_FALSE(kept->isKeypadEnabled());
    }
}

TEST_F(Phase1ScreenTest, BackKeyFirstClosesARecordedChooserThenGoesHome) {
    startPhase1();
    // The reference outlives the chooser's removal from the layer, so its parent can be checked
    // after the back key.
    const petal::RefPtr<MiniGame_LevelScreen> chooser(MiniGame_LevelScreen::create());
    phase1_->addChild(chooser.get(), 100);
    // The back key goes by these two globals: the flag says that a chooser is open and the pointer
    // says which one. Adding the chooser to the layer would not be enough.
    miniGame2 = chooser.get();
    isOpenMore = 1;
    forgetCalls();

    // The first press is used up by closing the chooser and the screen stays. With the flag at 0,
    // the second press goes home.
    pressBack();
    EXPECT_EQ(isOpenMore, 0);
    EXPECT_EQ(chooser->parent(), nullptr);
    EXPECT_EQ(runningLayer<Phase1>(), phase1_);
    EXPECT_EQ(homeScreensEntered(), 0u);

    pressBack();
    runFor(0.1);
    EXPECT_NE(runningLayer<HomeScreen>(), nullptr);
    EXPECT_EQ(homeScreensEntered(), 1u);
}

// ---- On real GL ---------------------------------------------------------------------------------

constexpr petal::Color4B kPaintingColor{230, 20, 40, 255};
// The place of the Play button on the home screen, in design points.
constexpr petal::Vec2 kPlay{217.0f, 527.0f};

// Adds a shared headless GL context to the screen tests, so that pixels, photographs and draw
// counts can be checked. Without a context SetUp fails the test and does not skip it.
class Phase1GlTest : public Phase1ScreenTest {
  protected:
    void SetUp() override {
        Phase1ScreenTest::SetUp();
        petal::test::SharedGl& gl = petal::test::SharedGl::get();
        ASSERT_TRUE(gl.context && gl.renderer) << "no headless GL context";
        // The context has to be current on this thread before the renderer issues GL calls.
        ASSERT_TRUE(gl.context->makeCurrent());
        renderer_ = gl.renderer.get();
    }
    /// Draws the next frames through the renderer, so they can be read back and counted.
    void drawFrames() { director().setRenderer(renderer_); }
    /// A painting of the whole screen in one colour, as the second design screen leaves it.
    void writePainting(int finger) const {
        writeColoredPicture(paintingPath(finger), 768, 1024, kPaintingColor);
    }
    std::string paintingPath(int finger) const {
        // The name depends on the finger alone, so a painting from an earlier session is found
        // under the same path. The nail_painted flag decides whether it is used.
        return writable() + "/Nail_Painted" + std::to_string(finger) + ".png";
    }
    /// The pixel of the last frame drawn at design point `at`.
    petal::Color4B framePixel(petal::Vec2 at) {
        const petal::Image frame = renderer_->readPixels();
        // Design points count y upwards and picture rows count downwards, so y is flipped before
        // it is scaled. In a 768 by 1024 frame the point (335, 520) is column 335, row 504. A y of
        // 0 would give a row just past the last one, so the point must lie above the bottom edge.
        return frame.pixelAt(static_cast<int>(at.x * frame.width() / 768.0f),
                             static_cast<int>((1024.0f - at.y) * frame.height() / 1024.0f));
    }
    /// Checks that finger `finger` shows its painted nail (or its plain small nail).
    void expectPainted(int finger, bool painted) {
        SCOPED_TRACE("finger " + std::to_string(finger));
        const petal::Sprite* cut = phase1_->paintedNail(finger);
        // The two sprites are hidden in different ways: the painted nail by dropping to z 0 under
        // the background, the plain nail by its visible flag. Both must change together, or a
        // finger would show two nails or none.
        EXPECT_EQ(cut->zOrder(), painted ? 5 : 0);
        EXPECT_EQ(phase1_->smallNail(finger)->isVisible(), !painted);
    }

    petal::Renderer* renderer_ = nullptr;
};

TEST_F(Phase1GlTest, PaintedNailShowsItsPictureAndABadPictureLeavesThePlainNail) {
    struct Case {
        const char* what;
        const char* bytes;  // null: a real picture; "": no file at all
        bool shown;
    };
    const Case cases[] = {
        {"a valid picture", nullptr, true},
        {"no file", "", false},
        {"garbage bytes", "\x89PNG not really a picture at all", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartDirector();
        // Without this the picture of an earlier case could be served from the cache although its
        // file is gone or replaced.
        petal::TextureCache::shared().removeAll();
        resetGameState();
        log_.clear();
        std::filesystem::remove(paintingPath(2));
        if (c.bytes == nullptr) {
            writePainting(2);
        } else if (*c.bytes != '\0') {
            petal::test::writeFile(paintingPath(2), c.bytes);
        }
        // The flag is set in all three cases, so the file alone makes the difference between them.
        nail_painted[2] = true;
        drawFrames();
        startPhase1();
        // The hint sits on one of the nails and could cover a pixel read below. Hiding it takes
        // effect in the frame drawn next.
        phase1_->fingerHint()->setVisible(false);
        director().mainLoopStep();

        expectPainted(2, c.shown);
        for (const int other : {1, 3, 4, 5}) {
            expectPainted(other, false);
        }
        const petal::Sprite* cut = phase1_->paintedNail(2);
        // The place, rotation and scale are the same whether or not the picture could be read, so
        // these checks stand outside the condition.
        EXPECT_EQ(cut->position(), (petal::Vec2{429.0f, 766.0f}));
        EXPECT_EQ(cut->rotation(), 13.0f);
        EXPECT_FLOAT_EQ(cut->scaleX(), 0.2f);
        EXPECT_FLOAT_EQ(cut->scaleY(), 0.19f);
        // A picture that cannot be shown must be reported with its finger number, and a good one
        // must cause no warning.
        EXPECT_EQ(log_.has(petal::LogLevel::Warning, "Phase1", {"finger 2"}), !c.shown);
        EXPECT_TRUE(petal::test::near(framePixel(kSmallNails[2]),
                                      c.shown ? kPaintingColor : kSmallNailColor, 2));
        EXPECT_TRUE(petal::test::near(framePixel(kSmallNails[3]), kSmallNailColor, 2));
    }
}

// The unpainted fingers all cut their nail from the first finger's painting: one texture of it
// per entry, decoded once, not once a finger; the next entry reads the file afresh.
// Only a painted finger's file is read, afresh at each entry; the unpainted fingers' cuts are
// empty, whatever paintings lie on disk for them.
TEST_F(Phase1GlTest, OnlyPaintedFingersReadTheirPaintingAndAfreshAtEachEntry) {
    writePainting(1);
    writePainting(3);
    nail_painted[3] = true;
    // Counts the layer's direct children that use the texture. The null check matters because the
    // empty cuts of unpainted fingers have a null texture too and would otherwise match a failed
    // lookup.
    const auto sourcesShowing = [this](const petal::Texture* texture) {
        int count = 0;
        for (const petal::Node* child : phase1_->children()) {
            const auto* sprite = dynamic_cast<const petal::Sprite*>(child);
            count += sprite != nullptr && texture != nullptr && sprite->texture() == texture;
        }
        return count;
    };
    startPhase1();
    EXPECT_EQ(textureOf(paintingPath(1)), nullptr) << "an unpainted finger reads no painting";
    for (const int unpainted : {1, 2, 4, 5}) {
        EXPECT_EQ(phase1_->paintedNail(unpainted)->texture(), nullptr) << unpainted;
    }
    petal::Texture* third = textureOf(paintingPath(3));
    ASSERT_NE(third, nullptr);
    // The painting is used by the one painted finger. The file for finger 1 is on disk as well,
    // but its flag is not set.
    EXPECT_EQ(sourcesShowing(third), 1);
    const petal::RefPtr<petal::Texture> earlier(third);  // kept, so no new texture takes its place

    startPhase1();
    petal::Texture* again = textureOf(paintingPath(3));
    EXPECT_NE(again, earlier.get()) << "the painting must be read afresh at each entry";
    EXPECT_EQ(sourcesShowing(again), 1);
    EXPECT_EQ(textureOf(paintingPath(1)), nullptr);
}

// A painting left on disk from an earlier run shows only once this run has painted that finger,
// and going home clears it and the rings again; the background stays.
TEST_F(Phase1GlTest, StateAcrossTheSecondScreenHomeAndPlay) {
    writePainting(3);
    startPhase1();
    expectPainted(3, false);

    openKind(1);
    // Background 4 is the first one on page 2, as a page holds three. The 0.7 s lets the animated
    // turn end before the thumbnail is tapped.
    pageUp();
    runFor(0.7);
    tap(place(PanelKind::Background, 4));
    openKind(2);
    tap(place(PanelKind::Hand, 3));
    openKind(4);
    drag(place(PanelKind::Ring, 2), kFingerRings[2]);
    ASSERT_EQ(ringsWorn(), (std::vector<int>{0, 2, 0, 0, 0}));

    // Finger 3 to the second screen, painted there, and back.
    tap(kSmallNails[3]);
    ASSERT_NE(runningLayer<Phase2>(), nullptr);
    EXPECT_EQ(selected_finger_for_paint, 3);
    // Nothing is drawn in the close-up here. The flag is set directly, and the file written at the
    // start of the test serves as the painting.
    markNailPainted(3);
    leaveCloseUp();
    for (int finger = 1; finger <= Phase1::kFingers; ++finger) {
        expectPainted(finger, finger == 3);
    }
    EXPECT_TRUE(shows(phase1_->fingerRing(2), "use_ring-2.png"));
    EXPECT_TRUE(phase1_->fingerRing(2)->isVisible());
    EXPECT_TRUE(shows(phase1_->backgroundSprite(), "background-4.png"));
    EXPECT_TRUE(shows(phase1_->handSprite(), "hand_use_3.png"));

    // Home and Play again: background and hand kept, rings and paintings gone.
    tap(kHomeButton);
    ASSERT_NE(runningLayer<HomeScreen>(), nullptr);
    runFor(5.1);
    tap(kPlay);
    phase1_ = runningLayer<Phase1>();
    ASSERT_NE(phase1_, nullptr);
    EXPECT_EQ(Selected_BG, 4);
    EXPECT_EQ(Selected_Finger, 3);
    EXPECT_TRUE(shows(phase1_->backgroundSprite(), "background-4.png"));
    EXPECT_TRUE(shows(phase1_->handSprite(), "hand_use_3.png"));
    // Play has to give a hand without rings or paintings, although ring 2 was worn and nail 3
    // painted a moment ago.
    EXPECT_EQ(ringsWorn(), (std::vector<int>{0, 0, 0, 0, 0}));
    for (int finger = 1; finger <= Phase1::kFingers; ++finger) {
        EXPECT_FALSE(nail_painted[finger]) << finger;
        EXPECT_FALSE(phase1_->fingerRing(finger)->isVisible()) << finger;
        expectPainted(finger, false);
    }
    EXPECT_TRUE(std::filesystem::exists(paintingPath(3))) << "the file outlives the flag";

    // The back key goes home, which shows the kept background.
    pressBack();
    const HomeScreen* home = runningLayer<HomeScreen>();
    ASSERT_NE(home, nullptr);
    // The background is the home screen's first child, which makes it the lowest layer there.
    EXPECT_TRUE(shows(home->children().front(), "background-4.png"));
}

TEST_F(Phase1GlTest, NextArrowPhotographsTheHandWithoutBarPanelOrHint) {
    startPhase1();
    openKind(4);
    runFor(0.2);
    // Read while the screen is still up. The hint may sit on any of the five nails, so the spot
    // checked for it later is worked out from this position.
    const petal::Vec2 hint = phase1_->fingerHint()->position();
    const petal::RefPtr<Phase1> kept(phase1_);
    forgetCalls();
    leaveForPortrait();
    EXPECT_EQ(effectPlays("Button.ogg"), 1);
    EXPECT_NE(runningLayer<Design_Portrait>(), nullptr);
    EXPECT_EQ(host_.countCalls("sendScreen"), 1u);

    const std::string saved = writable() + "/Image_Save.png";
    // Each spot lies where the screen drew something that must be missing from the photograph. The
    // expected colour is what is behind it: the hand where the hand reaches, otherwise the
    // background. The hint's spot is 60 points below its centre, off the small nail.
    std::vector<PictureSpot> spots = {
        {"bottom bar, left of the hand", {30, 185}, kBackgroundColor},
        {"bottom bar over the hand", {384, 120}, kHandColor},
        {"bottom button 1", {115, 179}, kHandColor},
        {"bottom button 5", {655, 179}, kHandColor},
        {"panel frame, above the hand", {40, 900}, kBackgroundColor},
        {"up arrow", kUpArrow, kBackgroundColor},
        {"ring thumbnail 1", {127, 819}, kHandColor},
        {"ring thumbnail 5", {127, 419}, kHandColor},
        {"down arrow", kDownArrow, kHandColor},
        {"finger hint, below its nail", hint + petal::Vec2{0.0f, -60.0f}, kHandColor},
        {"home button", kHomeButton, kBackgroundColor},
        {"next arrow", kNextArrow, kHandColor},
        {"top left", {10, 1014}, kBackgroundColor},
    };
    for (int finger = 1; finger <= Phase1::kFingers; ++finger) {
        // The nails belong in the photograph, so here the expected colour is that of the nail
        // itself and not of something behind it.
        spots.push_back(
            {"small nail " + std::to_string(finger), kSmallNails[finger], kSmallNailColor});
    }
    expectPhotograph(saved, 2, spots);  // RGB, no alpha
    // The bar and the hint show again on the screen left behind.
    EXPECT_TRUE(kept->fingerHint()->isVisible());
    EXPECT_TRUE(kept->bottomPanel()->isVisible());
    EXPECT_TRUE(kept->bottomButton(3)->isVisible());
    // The hiding was just for the photograph and is undone, but the arrow stays disabled, so it
    // cannot start a second departure.
    EXPECT_FALSE(kept->nextItem()->isEnabled());
}

TEST_F(Phase1GlTest, PhotographThatCannotBeWrittenIsLoggedAndLeavesNoTemporaryFile) {
    const std::string saved = writable() + "/Image_Save.png";
    // A directory under the photograph's own name makes the save fail, since a file cannot take
    // its place.
    ASSERT_TRUE(std::filesystem::create_directories(saved));
    startPhase1();
    // Cleared after the start, so a warning from building the screen is not taken for the one
    // expected here.
    log_.clear();
    leaveForPortrait();
    EXPECT_NE(runningLayer<Design_Portrait>(), nullptr);
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "petal.rendertexture", {"Image_Save.png"}));
    EXPECT_TRUE(std::filesystem::is_directory(saved));
    for (const auto& entry : std::filesystem::directory_iterator(writable())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("Image_Save.png.tmp"))
            << entry.path();
    }
}

// A full disk: the hand's photograph cannot be written. The portrait shows the hand just taken,
// from memory; the earlier session's portrait (stickers and all) is removed, so that no later
// screen shows it as this hand.
TEST_F(Phase1GlTest, PhotographThatCannotBeWrittenRemovesAnEarlierPortrait) {
    const std::string saved = writable() + "/Image_Save.png";
    // Stands for the portrait of an earlier session. Its near-black colour would show at once if
    // it were drawn in place of the new photograph.
    writeColoredPicture(saved, 768, 1024, {1, 2, 3, 255});
    writeColoredPicture(assetRoot() + "/Default.png", 768, 1024, {90, 160, 90, 255});
    // The temporary the save writes first cannot be made.
    const std::string blocker = saved + ".tmp-" + std::to_string(static_cast<long>(getpid()));
    ASSERT_TRUE(std::filesystem::create_directories(blocker));
    startPhase1();
    log_.clear();
    leaveForPortrait();
    const Design_Portrait* portrait = runningLayer<Design_Portrait>();
    ASSERT_NE(portrait, nullptr);
    const petal::Image shown = petal::test::drawnTexelForPixel(portrait->photograph()->texture());
    ASSERT_EQ(shown.width(), 768);
    // The design point (10, 1014) lies near the top, and rows count from the top, so it is row
    // 1023 - 1014 = 9. The hand does not reach that far.
    EXPECT_TRUE(petal::test::near(shown.pixelAt(10, 1023 - 1014), kBackgroundColor, 2))
        << "the hand's background, not the earlier picture";

    // The save may still be under way after the screen has changed. The file and the log can be
    // judged once the writes have finished.
    petal::FileUtils::shared().finishWrites();
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "ScreenPhotograph",
                         {"Image_Save.png not saved", "earlier one is removed"}));
    std::filesystem::remove(blocker);
}

// The close-up's polish mask is built while the first design screen idles, for the choices made
// by then and again after one changes; it holds what one drawn as the close-up is built holds.
// A mask that no longer fits the choices is not used.
TEST_F(Phase1GlTest, TheCloseUpsPolishMaskIsBuiltAheadForTheChoicesMade) {
    // Background 2 gets a plain colour of its own so that masks drawn over the two backgrounds
    // differ. The inequality check below confirms it; without it the later comparisons would prove
    // nothing.
    writeColoredPicture(assetRoot() + "/background-2.png", 768, 1024, {20, 120, 60, 255});
    struct Mask {
        bool builtAhead = false;
        petal::Image picture;
    };
    // A new first design screen on background `background`, `idle` run before its close-up of
    // finger 3 opens; the close-up's polish mask.
    const auto closeUp = [this](int background, const std::function<void()>& idle) {
        restartDirector();
        drawFrames();
        chooseBackground(background);
        startPhase1();
        idle();
        tap(kSmallNails[3]);
        const Phase2* screen = runningLayer<Phase2>();
        // The lambda returns a value, and gtest's ASSERT macros work only in functions returning
        // void. So the failure is recorded by hand and an empty mask is returned.
        if (screen == nullptr) {
            ADD_FAILURE() << "no close-up";
            return Mask{};
        }
        petal::RenderTexture* masked = screen->polishMask()->getMasked();
        // Read before the next frame runs, because from then on the flag would no longer tell the
        // two kinds of mask apart.
        const bool ahead = masked->isKept();  // one drawn as the close-up is built: from now on
        director().mainLoopStep();
        return Mask{ahead, masked->readImage()};
    };
    const auto none = [] {};
    // With no idle time the mask has to be drawn as the close-up is built. These two pictures are
    // the references that the masks built ahead must equal.
    const Mask drawnOn1 = closeUp(1, none);
    const Mask drawnOn2 = closeUp(2, none);
    EXPECT_FALSE(drawnOn1.builtAhead);
    EXPECT_NE(drawnOn1.picture, drawnOn2.picture);

    struct Case {
        const char* name;
        std::function<void()> idle;
        bool builtAhead;
        const Mask& like;
    };
    // Each case starts on background 1. The second rebuilds its mask in a second idle period after
    // the choice. The third changes the background with no idle time left, so the mask for
    // background 1 must be dropped and one for background 2 drawn on the spot.
    const Case cases[] = {
        {"after idling", [this] { runFor(1.0); }, true, drawnOn1},
        {"background chosen, idling again",
         [this] {
             runFor(1.0);
             openKind(1);
             tap(place(PanelKind::Background, 2));
             runFor(1.0);
         },
         true, drawnOn2},
        {"background changed under it",
         [this] {
             runFor(1.0);
             chooseBackground(2);
         },
         false, drawnOn2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mask mask = closeUp(1, c.idle);
        EXPECT_EQ(mask.builtAhead, c.builtAhead);
        EXPECT_EQ(mask.picture, c.like.picture);
    }
}

TEST_F(Phase1GlTest, AFrameWithAnyKindOpenStaysWithinFiftyDrawCalls) {
    // The thumbnails of the five kinds together, 76 in all. They exist from the start, whichever
    // kind is open.
    constexpr int kThumbnails = 5 + 4 + 12 + 39 + 16;
    drawFrames();
    startPhase1();
    for (int category = 1; category <= kPanelKinds; ++category) {
        SCOPED_TRACE(category);
        openKind(category);
        runFor(0.2);
        // One more frame after the panel has settled, so the numbers describe an ordinary frame
        // and not the one that opened the kind.
        director().mainLoopStep();
        const petal::RenderStats& stats = director().frameStats().render;
        EXPECT_LE(stats.drawCalls, 50);
        EXPECT_GT(stats.spritesDrawn, 0);
        const int perPage = panelKindSpec(static_cast<PanelKind>(category)).perPage;
        // Thumbnails outside the open page are visited but must not be drawn. With rings open, 5
        // of the 76 are in sight, so at least 71 sprites have to be skipped.
        EXPECT_GE(stats.spritesVisited - stats.spritesDrawn, kThumbnails - perPage)
            << "visited " << stats.spritesVisited << ", drawn " << stats.spritesDrawn;
    }
}

// Under the open reset pop-up the screen's still children come from one picture: every frame,
// while the chosen button and the hint pulse, shows the pixels of the direct drawing.
TEST_F(Phase1GlTest, UnderTheResetPopupTheStillScreenComesFromOnePictureWithTheSamePixels) {
    drawFrames();
    startPhase1();
    openKind(5);
    tap(place(PanelKind::ReadyNail, 2));
    tap(kSmallNails[3]);
    // Long enough for the pop-up to finish opening, so what follows is measured with the screen
    // behind it at rest.
    runFor(0.5);
    ASSERT_TRUE(phase1_->isResetPopupOpen());
    for (int k = 0; k < 12; ++k) {
        director().mainLoopStep();
        const petal::Image frame = renderer_->readPixels();
        // The same scene is drawn again straight into a texture of the frame's size, without the
        // stored picture. No time passes between the two drawings, so the pulsing button and hint
        // have the same scale in both.
        petal::RenderTexture* direct = petal::RenderTexture::create(frame.width(), frame.height());
        ASSERT_NE(direct, nullptr);
        ASSERT_TRUE(direct->beginShowing(director().view().designSize()));
        // Cleared to opaque black, so a pixel that the scene leaves uncovered does not keep
        // arbitrary contents.
        direct->clear(0.0f, 0.0f, 0.0f, 1.0f);
        director().runningScene()->visit(*renderer_, petal::Affine::identity());
        direct->end();
        EXPECT_TRUE(petal::test::samePixels(frame, direct->readImage())) << "frame " << k;
    }
    EXPECT_TRUE(phase1_->stillPicture().holdsPicture());
    // One picture served the whole run. A higher count would mean that it was redrawn while
    // nothing in it had changed.
    EXPECT_EQ(phase1_->stillPicture().picturesDrawn(), 1);

    tap(kResetNo);
    runFor(0.5);
    // Once the pop-up has closed the picture is given up, as the screen's children may change
    // again.
    EXPECT_FALSE(phase1_->stillPicture().holdsPicture());
}

}  // namespace
}  // namespace game::test
