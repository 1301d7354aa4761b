// The close-up's undo button through the real director and real input: what one undo takes back
// (a stroke, the clearing of the nail, a pattern, a diamond placed, moved, turned or all removed),
// that it gives back exactly the pixels of before, the twenty steps it keeps, the dimmed button
// that does nothing, and the saved nail after an undo.
#include <filesystem>

#include "design/Phase2.h"
#include "game/phase2_test_support.h"
#include "petal/menu.h"
#include "petal/png_codec.h"
#include "state/NailDesignState.h"

namespace game::test {
namespace {

constexpr petal::Vec2 kUndo{90.0f, 985.0f};

// Pixels of `a` and `b` that differ in the nail's part of the window (design units 200..595 across,
// 250..900 up): the open list, the tabs' pulse and the top right's animated controls lie outside.
int differingOnNail(const petal::Image& a, const petal::Image& b) {
    int differing = 0;
    for (int y = 1024 - 900; y < 1024 - 250; ++y) {
        for (int x = 200; x < 595; ++x) {
            differing += a.pixelAt(x, y) == b.pixelAt(x, y) ? 0 : 1;
        }
    }
    return differing;
}

class Phase2UndoTest : public Phase2Test {
  public:
    using DirectorTest::stroke;
    using Phase2Test::choose;
    using Phase2Test::openTab;

  protected:
    /// What the screen shows (its layer drawn alone).
    petal::Image shown() { return drawnAlone(screen_); }
    void undo() { tap(kUndo); }
};

TEST_F(Phase2UndoTest, TheButtonSitsTopLeftDimmedUntilAStepIsMade) {
    enter();
    petal::MenuItemImage* button = screen_->undoButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(screen_->undoMenu()->position(), kUndo);
    EXPECT_LE(button->boundingBox().size.width, 70.0f);
    EXPECT_EQ(button->opacity(), 100);
    stroke({{350.0f, 535.0f}, {540.0f, 535.0f}});
    EXPECT_EQ(button->opacity(), 255);
    undo();
    EXPECT_EQ(button->opacity(), 100);
    EXPECT_EQ(effectPlays("Button.ogg"), 1);
}

TEST_F(Phase2UndoTest, UndoOnAnEmptyStackChangesNothingAndPlaysNothing) {
    enter();
    const petal::Image before = drawnAlone(screen_);
    forgetCalls();
    undo();
    EXPECT_TRUE(audioCalls().empty());
    EXPECT_EQ(drawnAlone(screen_), before);
    EXPECT_EQ(screen_->undoButton()->opacity(), 100);
}

// Each case makes one step on a screen that already holds paint, then takes it back: the screen
// shows exactly what it showed before the step.
TEST_F(Phase2UndoTest, OneUndoGivesBackTheScreensEarlierPixels) {
    struct Case {
        const char* what;
        void (*step)(Phase2UndoTest&);
    };
    const Case cases[] = {
        {"a stroke over paint",
         [](Phase2UndoTest& t) {
             t.choose(Phase2::kColors, 20);
             t.stroke({{300.0f, 400.0f}, {460.0f, 560.0f}, {560.0f, 700.0f}});
         }},
        {"a stroke of the up colours",
         [](Phase2UndoTest& t) {
             t.openTab(Phase2::kUpColors);
             t.choose(Phase2::kUpColors, 3);
             t.stroke({{420.0f, 380.0f}, {420.0f, 720.0f}});
         }},
        {"the clearing of the nail", [](Phase2UndoTest& t) { t.choose(Phase2::kColors, 31); }},
        {"a pattern",
         [](Phase2UndoTest& t) {
             t.openTab(Phase2::kPatterns);
             t.choose(Phase2::kPatterns, 6);
         }},
        {"an up pattern",
         [](Phase2UndoTest& t) {
             t.openTab(Phase2::kUpPatterns);
             t.choose(Phase2::kUpPatterns, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartDirector();
        enter();
        choose(Phase2::kColors, 7);
        stroke({{350.0f, 535.0f}, {540.0f, 535.0f}});
        const petal::Image before = shown();
        const int pattern = selected_pattern_for_finger[kPaintFinger];
        const int upPattern = selected_up_pattern_for_finger[kPaintFinger];
        c.step(*this);
        runFor(2.0);  // the choice's burst is over
        ASSERT_GT(differingOnNail(shown(), before), 0) << "the step changed nothing";
        undo();
        EXPECT_EQ(differingOnNail(shown(), before), 0);
        EXPECT_EQ(selected_pattern_for_finger[kPaintFinger], pattern);
        EXPECT_EQ(selected_up_pattern_for_finger[kPaintFinger], upPattern);
        EXPECT_EQ(screen_->undoSteps().size(), 1) << "the first stroke is still there";
    }
}

TEST_F(Phase2UndoTest, TwentyOneStrokesKeepTwentyStepsAndTheFirstStays) {
    enter();
    choose(Phase2::kColors, 7);
    const auto strokeAt = [&](int i) {
        const float y = 330.0f + 20.0f * static_cast<float>(i);
        stroke({{320.0f, y}, {570.0f, y + 5.0f}});
    };
    strokeAt(0);
    const petal::Image afterFirst = shown();
    for (int i = 1; i < 21; ++i) {
        strokeAt(i);
    }
    EXPECT_EQ(screen_->undoSteps().size(), UndoStack::kMostSteps);
    forgetCalls();
    for (int i = 0; i < 20; ++i) {
        undo();
    }
    EXPECT_EQ(effectPlays("Button.ogg"), 20);
    EXPECT_EQ(differingOnNail(shown(), afterFirst), 0) << "the oldest step was dropped";
    EXPECT_EQ(screen_->undoButton()->opacity(), 100);
    forgetCalls();
    undo();
    EXPECT_TRUE(audioCalls().empty()) << "the 21st undo";
    EXPECT_EQ(differingOnNail(shown(), afterFirst), 0);
}

TEST_F(Phase2UndoTest, ADiamondsMoveTurnAndZoomGoBackOneStepEach) {
    enter();
    openTab(Phase2::kDiamonds);
    choose(Phase2::kDiamonds, 7);
    ASSERT_EQ(screen_->diamondCount(), 1);
    petal::Sprite* piece = screen_->diamond(1);
    const float placedScale = piece->scaleX();
    tap({400.0f, 500.0f});  // shows the edit panel
    for (int i = 0; i < 3; ++i) {
        pressEdit(Phase2::kZoomIn);
    }
    pressEdit(Phase2::kRotate);
    pressEdit(Phase2::kRotate);
    const float zoomed = piece->scaleX();
    ASSERT_GT(zoomed, placedScale);
    ASSERT_EQ(piece->rotation(), 4.0f);
    stroke({{400.0f, 500.0f}, {450.0f, 540.0f}, {480.0f, 600.0f}});
    ASSERT_EQ(piece->position(), (petal::Vec2{480.0f, 600.0f}));

    undo();
    EXPECT_EQ(piece->position(), (petal::Vec2{400.0f, 500.0f})) << "the move";
    EXPECT_EQ(piece->rotation(), 4.0f);
    EXPECT_EQ(piece->scaleX(), zoomed);
    undo();
    EXPECT_EQ(piece->rotation(), 0.0f) << "both turns, pressed in a row";
    EXPECT_EQ(piece->scaleX(), zoomed);
    undo();
    EXPECT_EQ(piece->scaleX(), placedScale) << "the three zooms";
    EXPECT_EQ(piece->scaleY(), placedScale);
    EXPECT_EQ(piece->position(), (petal::Vec2{400.0f, 500.0f}));
    undo();
    EXPECT_EQ(screen_->diamondCount(), 0) << "the diamond placed";
    EXPECT_EQ(screen_->undoButton()->opacity(), 100);
}

TEST_F(Phase2UndoTest, RemovedAndDeletedDiamondsComeBackWhereTheyLay) {
    enter();
    openTab(Phase2::kDiamonds);
    choose(Phase2::kDiamonds, 2);
    choose(Phase2::kDiamonds, 3);
    stroke({{400.0f, 500.0f}, {380.0f, 640.0f}});
    tap({200.0f, 700.0f});  // hides the edit panel
    runFor(2.0);            // the bursts are over
    const petal::Image placed = shown();
    stroke({{380.0f, 640.0f}, {380.0f, 642.0f}});
    pressEdit(Phase2::kDelete);
    EXPECT_GT(differingOnNail(shown(), placed), 0);
    undo();
    EXPECT_EQ(screen_->diamond(2)->position(), (petal::Vec2{380.0f, 642.0f}));
    choose(Phase2::kDiamonds, 28);
    runFor(2.0);
    ASSERT_EQ(screen_->diamondCount(), 0);
    undo();
    ASSERT_EQ(screen_->diamondCount(), 2);
    EXPECT_EQ(screen_->diamond(1)->position(), (petal::Vec2{400.0f, 500.0f}));
    EXPECT_EQ(screen_->diamond(2)->tag(), 3);
    undo();  // the small move before the delete
    EXPECT_EQ(differingOnNail(shown(), placed), 0);
}

// The back arrow after undos saves what the same screen saves without the steps undone.
TEST_F(Phase2UndoTest, TheSavedNailAfterAnUndoIsTheUndoneOne) {
    const auto savedNail = [&](bool withStepsUndone) {
        restartDirector();
        nail_painted[kPaintFinger] = false;
        selected_pattern_for_finger[kPaintFinger] = 0;
        std::filesystem::remove(paintingPath());
        enter();
        choose(Phase2::kColors, 7);
        stroke({{350.0f, 535.0f}, {540.0f, 535.0f}});
        if (withStepsUndone) {
            choose(Phase2::kColors, 20);
            stroke({{300.0f, 400.0f}, {560.0f, 700.0f}});
            choose(Phase2::kColors, 31);
            openTab(Phase2::kPatterns);
            choose(Phase2::kPatterns, 5);
            undo();
            undo();
            undo();
        }
        runFor(2.0);
        tap({650.0f, 750.0f});
        director().mainLoopStep();
        petal::FileUtils::shared().finishWrites();  // written in the background
        return petal::loadPngFile(paintingPath());
    };
    const petal::Image plain = savedNail(false);
    const petal::Image undone = savedNail(true);
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_EQ(undone.width(), plain.width());
    EXPECT_EQ(differingOnNail(undone, plain), 0);
    EXPECT_EQ(selected_pattern_for_finger[kPaintFinger], 0);
}

}  // namespace
}  // namespace game::test
