// The portrait's undo button through the real director and real input: each pen's stroke, an
// eraser stroke and a sticker taken back to the pixel in both canvases, the twenty steps it keeps,
// the dimmed button that does nothing, and the button left out of the saved portrait.
#include <filesystem>

#include "game/portrait_test_support.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/png_codec.h"

namespace game::test {
namespace {

constexpr petal::Vec2 kUndo{90.0f, 985.0f};

// The using lines make inherited helpers public. The lambdas in the table below get a plain
// PortraitUndoTest&, and a test's own class, derived from it, may not call protected members
// through such a reference.
class PortraitUndoTest : public PortraitTest {
  public:
    using DirectorTest::runFor;
    using DirectorTest::stroke;
    using PortraitTest::chooseColour;
    using PortraitTest::chooseSticker;
    using PortraitTest::press;
    using PortraitTest::tapAndSettle;
    using ScreenTest::tap;

  protected:
    // Holds a full copy of both pictures, so that one comparison covers each pixel of the two
    // canvases and not just a few sampled points.
    struct Canvases {
        petal::Image under;
        petal::Image main;
        bool operator==(const Canvases&) const = default;
    };
    Canvases canvases() const {
        return {portrait_->underCanvas()->readImage(), portrait_->mainCanvas()->readImage()};
    }
    void undo() { tap(kUndo); }
};

TEST_F(PortraitUndoTest, TheButtonSitsTopLeftAndIsDimmedAndSilentWithNothingToUndo) {
    startPortrait();
    ASSERT_NE(portrait_->undoButton(), nullptr);
    EXPECT_EQ(portrait_->undoMenu()->position(), kUndo);
    EXPECT_EQ(portrait_->undoMenu()->zOrder(), 100);
    EXPECT_LE(portrait_->undoButton()->boundingBox().size.width, 70.0f);
    // Opacity 100 is the dimmed button with no step to take back, and 255 the button with at least
    // one.
    EXPECT_EQ(portrait_->undoButton()->opacity(), 100);
    const Canvases before = canvases();
    undo();
    EXPECT_TRUE(audioCalls().empty());
    EXPECT_EQ(canvases(), before);
    press({300.0f, 500.0f});
    EXPECT_EQ(portrait_->undoButton()->opacity(), 255) << "a dot is a step";
}

// Over a first line of the pencil, each case draws once and takes it back: both canvases hold
// exactly what they held before.
TEST_F(PortraitUndoTest, OneUndoTakesBackAnyPensStrokeTheEraserOrASticker) {
    struct Case {
        const char* what;
        void (*choose)(PortraitUndoTest&);
        bool drags;
    };
    const Case cases[] = {
        {"pencil", [](PortraitUndoTest& t) { t.chooseColour(Pen::Pencil, 19); }, true},
        {"highlighter", [](PortraitUndoTest& t) { t.chooseColour(Pen::Highlighter, 7); }, true},
        {"chalk", [](PortraitUndoTest& t) { t.chooseColour(Pen::Chalk, 4); }, true},
        {"two-colour pen", [](PortraitUndoTest& t) { t.chooseColour(Pen::TwoColour, 13); }, true},
        {"rainbow pen",
         [](PortraitUndoTest& t) {
             t.tapAndSettle(kPaintButton);
             t.tap(penPoint(Pen::Rainbow));
             t.runFor(0.5);
             t.tapAndSettle({384.0f, 512.0f});
         },
         true},
        {"eraser", [](PortraitUndoTest& t) { t.tapAndSettle(kEraserButton); }, true},
        {"sticker", [](PortraitUndoTest& t) { t.chooseSticker(5); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartDirector();
        startPortrait();
        chooseColour(Pen::TwoColour, 20);
        // The two-colour pen marks both canvases, so the undo has something to bring back in each
        // of them and not only an empty picture.
        stroke({{200.0f, 300.0f}, {400.0f, 450.0f}, {600.0f, 700.0f}});
        const Canvases before = canvases();
        c.choose(*this);
        if (c.drags) {
            // The move passes over the first stroke near (388, 441). The eraser needs that
            // crossing: on an empty part of the canvases it would change nothing, and the check
            // that something was drawn would fail.
            stroke({{380.0f, 300.0f}, {390.0f, 480.0f}, {300.0f, 640.0f}, {120.0f, 900.0f}});
        } else {
            press({400.0f, 450.0f});
        }
        ASSERT_NE(canvases(), before) << "nothing was drawn";
        forgetCalls();
        undo();
        EXPECT_EQ(effectPlays("Button.ogg"), 1);
        EXPECT_EQ(canvases(), before);
        EXPECT_EQ(portrait_->undoSteps().size(), 1) << "the first line stays";
    }
}

TEST_F(PortraitUndoTest, TwentyOneStickersKeepTwentyStepsAndTheFirstStays) {
    startPortrait();
    chooseSticker(3);
    const auto stampAt = [&](int i) {
        // The centres run up a diagonal, 30 units apart, from (100, 200) to (700, 800). The
        // 150-unit stickers overlap, so each undo must bring back the sticker below and not merely
        // clear a square.
        press({100.0f + 30.0f * static_cast<float>(i), 200.0f + 30.0f * static_cast<float>(i)});
    };
    stampAt(0);
    const Canvases afterFirst = canvases();
    // Twenty more make 21 stickers, one over the limit. The oldest step is dropped while its
    // sticker stays, so twenty undos end at the picture taken after the first.
    for (int i = 1; i < 21; ++i) {
        stampAt(i);
    }
    EXPECT_EQ(portrait_->undoSteps().size(), UndoStack::kMostSteps);
    for (int i = 0; i < 20; ++i) {
        undo();
    }
    EXPECT_EQ(canvases(), afterFirst);
    EXPECT_EQ(portrait_->undoButton()->opacity(), 100);
    forgetCalls();
    undo();
    EXPECT_TRUE(audioCalls().empty()) << "the 21st undo";
    EXPECT_EQ(canvases(), afterFirst);
}

TEST_F(PortraitUndoTest, TheSavedPortraitLeavesTheButtonOut) {
    startPortrait();
    press({300.0f, 500.0f});
    // The button has to be fully opaque before the save, so that its colour would show in the file
    // had it been captured.
    ASSERT_EQ(portrait_->undoButton()->opacity(), 255);
    tap(kForward);
    director().mainLoopStep();
    petal::FileUtils::shared().finishWrites();  // written in the background
    const petal::Image saved = petal::loadPngFile(writable() + "/Image_Save.png");
    ASSERT_FALSE(saved.isEmpty());
    // This is the button's centre, (90, 985), which is row 38 of the picture. The colour must
    // match exactly, so even a faint trace of the button would fail.
    EXPECT_EQ(saved.pixelAt(90, 1023 - 985), kPhotoColor);
}

}  // namespace
}  // namespace game::test
