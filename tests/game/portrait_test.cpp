// The portrait screen through the real director, its fixed clock and real input, on real GL so
// that the canvases exist: how it is built, the panels and when they let the picture be drawn on,
// the pens' stamps and pixels, the slider, the stickers, the eraser, and the forward arrow's
// picture (with the fault of a picture that cannot be written).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "design/Design_Portrait.h"
#include "game/photograph_check.h"
#include "game/portrait_test_support.h"
#include "game/screen_test_support.h"
#include "helpers/ZukImage.h"
#include "petal/label_ttf.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/random_source.h"
#include "render/gl_fixture.h"
#include "screens/GameCompliteScreen.h"
#include "state/SharedState.h"

namespace game::test {
namespace {

using petal::test::near;

TEST_F(PortraitTest, BuildsThePhotographUnderTheCanvasesWithBothPanelsClosed) {
    startPortrait();
    const Design_Portrait& p = *portrait_;
    EXPECT_TRUE(shows(p.photograph(), "Default.png"));  // no photograph saved
    EXPECT_EQ(p.photograph()->position(), (petal::Vec2{384.0f, 512.0f}));
    EXPECT_FLOAT_EQ(p.photograph()->scaleY(), 1.13f);
    // Bottom to top: the stamps, the photograph, the two canvases, the menus and panels.
    const auto& children = p.children();
    ASSERT_GE(children.size(), 8u);
    EXPECT_EQ(children[0]->zOrder(), -1);
    // The place in the child list is the drawing order among siblings, and a lower place is drawn
    // earlier. The canvases have to come after the photograph, or it would cover the strokes.
    const auto at = [&](const petal::Node* node) {
        return std::find(children.begin(), children.end(), node) - children.begin();
    };
    EXPECT_LT(at(p.brush()), at(p.photograph()));
    EXPECT_LT(at(p.photograph()), at(p.underCanvas()));
    EXPECT_LT(at(p.underCanvas()), at(p.mainCanvas()));
    EXPECT_EQ(p.bottomMenu()->zOrder(), 4);
    EXPECT_EQ(p.paintPanel()->zOrder(), 5);
    EXPECT_EQ(p.forwardMenu()->zOrder(), 100);
    EXPECT_EQ(p.forwardItem()->tag(), 1001);

    for (const petal::Layer* panel : {p.paintPanel(), p.stickerPanel()}) {
        EXPECT_TRUE(p.isPanelClosed(panel));
        EXPECT_FALSE(panel->isVisible());
    }
    // The pencil is the pen from the start, yet the pen tag is 0 until a pen button is tapped; a
    // tap on the pencil makes it 101, as the spin test below sees.
    EXPECT_EQ(p.currentColour(), 2);
    EXPECT_EQ(p.pen(), Pen::Pencil);
    EXPECT_EQ(p.currentPenTag(), 0);
    EXPECT_FLOAT_EQ(p.brush()->scaleX(), 0.45f);
    EXPECT_EQ(p.knob()->position(), kKnob);
    EXPECT_EQ(p.eraserStamp()->scaleX(), 1.0f);
    EXPECT_EQ(p.halo()->opacity(), 50);
    EXPECT_TRUE(p.colourMenu(Pen::Pencil)->isVisible());
    for (const Pen pen : {Pen::Highlighter, Pen::Chalk, Pen::TwoColour}) {
        EXPECT_FALSE(p.colourMenu(pen)->isVisible());
        EXPECT_FALSE(p.colourMenu(pen)->isEnabled());
    }
    // Item 24 is the last cell of the six-column grid: (24 - 1) % 6 is column 5, so x is 160 + 5 *
    // 90 = 610, and (24 - 1) / 6 is row 3, so y is 671 - 3 * 110 = 341. The tag is 3000 for the
    // chalk plus the item's number.
    EXPECT_EQ(p.colourItem(Pen::Chalk, 24)->tag(), 3024);
    EXPECT_EQ(p.colourItem(Pen::Chalk, 24)->position(), (petal::Vec2{610.0f, 341.0f}));
    EXPECT_EQ(p.stickerItem(7)->tag(), 6007);
}

TEST_F(PortraitTest, SavedPhotographIsShownUnscaledAndLowered) {
    writeColoredPicture(writable() + "/Image_Save.png", 768, 1024, {1, 2, 3, 255});
    start(Design_Portrait::scene());
    const auto* portrait = runningLayer<Design_Portrait>();
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->photograph()->position(), (petal::Vec2{384.0f, 462.0f}));
    EXPECT_EQ(portrait->photograph()->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(portrait->photograph()->scaleY(), 1.13f);
    EXPECT_FALSE(shows(portrait->photograph(), "Default.png"));
}

TEST_F(PortraitTest, ADamagedPhotographShowsTheDefaultPictureAndTheNextOneIsTheNewPortrait) {
    for (const DamagedPicture& damaged : damagedPictures()) {
        SCOPED_TRACE(damaged.what);
        // Each damaged file gets a fresh director and an empty log, so that the warning found
        // belongs to this file and not to the one before it.
        restartDirector();
        log_.clear();
        petal::test::writeFile(writable() + "/Image_Save.png", damaged.bytes);
        startPortrait();
        EXPECT_TRUE(shows(portrait_->photograph(), "Default.png"));
        EXPECT_EQ(portrait_->photograph()->position(), (petal::Vec2{384.0f, 512.0f}));
        EXPECT_TRUE(log_.has(petal::LogLevel::Warning, damaged.refusedBy,
                             {"Image_Save.png", damaged.saying}));
        tap(kForward);
        // The tap only asks for the next scene; one more step of the main loop makes it the
        // running one.
        director().mainLoopStep();
        const auto* complete = runningLayer<GameCompliteScreen>();
        ASSERT_NE(complete, nullptr);
        EXPECT_EQ(complete->pictureSprite()->contentSize(), (petal::Size{768.0f, 1024.0f}));
    }
}

TEST_F(PortraitTest, NothingIsDrawnWhileThePaintPanelShowsAndStrokesAfterItCloses) {
    startPortrait();
    tapAndSettle(kPaintButton);
    ASSERT_TRUE(portrait_->isPanelOpen(portrait_->paintPanel()));
    EXPECT_FALSE(portrait_->forwardMenu()->isVisible());
    touch({200.0f, 260.0f}, {300.0f, 260.0f});  // on the panel's background, no item there
    // A portrait that has stamped nothing still holds an empty Stamped, so this and the clear
    // pixel together show that the move reached no canvas.
    EXPECT_EQ(portrait_->lastStamped(), Stamped{});
    EXPECT_EQ(mainPixel({250.0f, 260.0f}).a, 0);

    tap(kPanelClose);
    runFor(0.5);  // closing: still shown
    touch({200.0f, 260.0f}, {300.0f, 260.0f});
    EXPECT_EQ(portrait_->lastStamped(), Stamped{});
    // With the 0.5 seconds before, this makes 1.1, the same wait that tapAndSettle gives a whole
    // slide. By then the panel is hidden, the forward arrow is back and the canvas takes strokes
    // again.
    runFor(0.6);
    EXPECT_FALSE(portrait_->paintPanel()->isVisible());
    EXPECT_TRUE(portrait_->forwardMenu()->isVisible());
    touch({200.0f, 260.0f}, {300.0f, 260.0f});
    // The first number counts the stamps in the under canvas, the second those in the main canvas.
    // A straight move lays one stamp per unit with both ends included, so 100 units give 101.
    EXPECT_EQ(portrait_->lastStamped(), (Stamped{0, 101}));
    EXPECT_TRUE(near(mainPixel({250.0f, 260.0f}), {255, 255, 255, 255}));  // colour 2, white
}

TEST_F(PortraitTest, AHundredUnitMoveLays101PencilStampsAndAboutHalfWithTheChalk) {
    startPortrait();
    chooseColour(Pen::Pencil, 19);
    touch({200.0f, 500.0f}, {300.0f, 500.0f});
    EXPECT_EQ(portrait_->lastStamped(), (Stamped{0, 101}));
    EXPECT_TRUE(near(mainPixel({250.0f, 500.0f}), {255, 0, 0, 255}));

    chooseColour(Pen::Chalk, 19);
    // Seeded after the pen is chosen and right before the move, so that numbers drawn while the
    // panel was open cannot shift the sequence. A second source with the same seed then yields the
    // same numbers.
    petal::RandomSource::shared().seed(99);
    touch({200.0f, 600.0f}, {200.0f, 700.0f});
    petal::RandomSource replay(99);
    int odd = 0;
    for (int i = 0; i < 101; ++i) {
        // The chalk draws one number for each of the 101 places and stamps where it is odd.
        // Drawing more numbers per place, or drawing them elsewhere during the stroke, would make
        // the two counts differ.
        odd += replay.nextRand() % 2;
    }
    EXPECT_EQ(portrait_->lastStamped(), (Stamped{0, odd}));
    // These bounds lie around half of 101, so a sequence that is nearly all odd or nearly all even
    // does not pass.
    EXPECT_GT(odd, 30);
    EXPECT_LT(odd, 71);
}

TEST_F(PortraitTest, RainbowStepsOncePerStampAndCarriesOnAfterAnotherPen) {
    startPortrait();
    tapAndSettle(kPaintButton);
    // The rainbow has no grid of colours: its button brings up a single item in the middle of the
    // panel, and tapping that item is what closes the panel so that a stroke can follow.
    tap(penPoint(Pen::Rainbow));
    EXPECT_TRUE(portrait_->rainbowMenu()->isVisible());
    tapAndSettle({384.0f, 512.0f});  // the rainbow item closes the panel
    EXPECT_EQ(portrait_->pen(), Pen::Rainbow);
    EXPECT_EQ(portrait_->currentColour(), 2);  // no colour of its own
    touch({200.0f, 500.0f}, {300.0f, 500.0f});
    // The steps start at (255, 0, 0) and add one to the last part with each stamp, so the first
    // 101 stamps end at 101 and the next 101 at 202.
    EXPECT_EQ(portrait_->brush()->color(), (petal::Color3B{255, 0, 101}));

    chooseColour(Pen::Pencil, 4);
    tapAndSettle(kPaintButton);
    tap(penPoint(Pen::Rainbow));
    tapAndSettle({384.0f, 512.0f});
    EXPECT_EQ(portrait_->brush()->color(), (petal::Color3B{206, 0, 0}));  // the pencil's, at first
    touch({200.0f, 600.0f}, {300.0f, 600.0f});
    // The steps are kept apart from the brush's colour. Choosing the pencil recoloured the brush
    // but left the steps at 101, and the next rainbow stroke goes on from there and tints the
    // brush again.
    EXPECT_EQ(portrait_->rainbowSteps().colour(), (petal::Color3B{255, 0, 202}));
    EXPECT_EQ(portrait_->brush()->color(), (petal::Color3B{255, 0, 202}));
}

// The rainbow moves one step a stamp of a move, and the eraser's stamps count while the rainbow
// is the chosen pen; a tap steps nothing, and the eraser leaves another pen's colour alone.
TEST_F(PortraitTest, ErasingStepsTheChosenRainbowOncePerStampOfAMove) {
    struct Case {
        const char* what;
        Pen pen;
        bool moves;
        int steps;
        petal::Color3B brush;
    };
    const Case cases[] = {
        {"rainbow, a tap", Pen::Rainbow, false, 0, {255, 255, 255}},
        {"pencil, a 100-unit move", Pen::Pencil, true, 0, {206, 0, 0}},
        {"rainbow, a 100-unit move", Pen::Rainbow, true, 101, {255, 0, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new portrait for each case puts the steps back to (255, 0, 0) and the brush back to
        // the white of colour 2. The tap case depends on that white, because the rainbow tints the
        // brush only when it steps.
        restartDirector();
        startPortrait();
        if (c.pen == Pen::Rainbow) {
            tapAndSettle(kPaintButton);
            tap(penPoint(Pen::Rainbow));
            tapAndSettle({384.0f, 512.0f});  // the rainbow item
        } else {
            chooseColour(c.pen, 4);
        }
        tapAndSettle(kEraserButton);
        ASSERT_TRUE(portrait_->isErasing());
        if (c.moves) {
            touch({200.0f, 500.0f}, {300.0f, 500.0f});
            // The eraser stamps into both canvases, 101 times each for 100 units, yet the rainbow
            // moves 101 steps and not 202: a pair of stamps at one place is one step.
            EXPECT_EQ(portrait_->lastStamped(), (Stamped{101, 101}));
        } else {
            press({250.0f, 500.0f});
        }
        EXPECT_EQ(portrait_->rainbowSteps().colour(),
                  (petal::Color3B{255, 0, static_cast<uint8_t>(c.steps)}));
        EXPECT_EQ(portrait_->brush()->color(), c.brush);
        EXPECT_EQ(portrait_->pen(), c.pen);
    }
    // After the last case the rainbow's own strokes carry on from where the eraser left it.
    tapAndSettle(kPaintButton);
    // Opening the panel has already ended the erasing, and closing it without a choice keeps the
    // rainbow as the pen.
    tapAndSettle(kPanelClose);
    ASSERT_FALSE(portrait_->isErasing());
    touch({200.0f, 600.0f}, {300.0f, 600.0f});
    EXPECT_EQ(portrait_->brush()->color(), (petal::Color3B{255, 0, 202}));
}

TEST_F(PortraitTest, TwoColourTapLeavesAFaintColouredDiscWithAWhiteCentre) {
    startPortrait();
    chooseColour(Pen::TwoColour, 7);  // (0, 121, 255)
    const petal::Vec2 at{400.0f, 500.0f};
    press(at);
    // A press without a move still lays one stamp in each canvas. The core is 18 units wide and
    // the disc 90, so their radii are 9 and 45: 30 units from the centre is outside the core but
    // inside the disc, and 50 is outside both.
    EXPECT_EQ(portrait_->lastStamped(), (Stamped{1, 1}));
    EXPECT_TRUE(near(mainPixel(at), {255, 255, 255, 255}));
    EXPECT_EQ(mainPixel(at + petal::Vec2{30.0f, 0.0f}).a, 0);                // the core: 18 units
    const petal::Color4B faint = underPixel(at + petal::Vec2{30.0f, 0.0f});  // the disc: 90
    EXPECT_TRUE(near(faint, {0, 121, 255, 50}, 3));
    EXPECT_EQ(underPixel(at + petal::Vec2{50.0f, 0.0f}).a, 0);
}

TEST_F(PortraitTest, EraserRubsOutPenLinesAndStickersButNotThePhotograph) {
    startPortrait();
    chooseColour(Pen::Pencil, 19);
    // The red line runs along y 500, and the sticker stamped next covers x 325 to 475 and y 575 to
    // 725. Each eraser stroke crosses one of them and leaves a part of it well out of reach, to be
    // checked as untouched.
    touch({200.0f, 500.0f}, {500.0f, 500.0f});
    chooseSticker(7);
    tap({400.0f, 650.0f});
    tapAndSettle(kEraserButton);
    ASSERT_TRUE(portrait_->isErasing());
    touch({300.0f, 420.0f}, {300.0f, 580.0f});  // across the line
    touch({330.0f, 650.0f}, {470.0f, 650.0f});  // across the sticker
    // Only the latest stroke is counted: from 330 to 470 is 140 units, which gives 141 stamps,
    // while the stroke before it was 160 units long.
    EXPECT_EQ(portrait_->lastStamped(), (Stamped{141, 141}));
    EXPECT_EQ(portrait_->pen(), Pen::Pencil);  // pen and colour stay

    EXPECT_EQ(mainPixel({300.0f, 500.0f}).a, 0);
    EXPECT_TRUE(near(mainPixel({450.0f, 500.0f}), {255, 0, 0, 255}));
    EXPECT_EQ(mainPixel({400.0f, 650.0f}).a, 0);
    EXPECT_TRUE(near(mainPixel({400.0f, 700.0f}), stickerColor(7)));

    // The picture saved shows the photograph where the eraser went.
    tap(kForward);
    petal::FileUtils::shared().finishWrites();  // written in the background
    const petal::Image saved = petal::loadPngFile(writable() + "/Image_Save.png");
    ASSERT_EQ(saved.width(), 768);
    EXPECT_TRUE(near(saved.pixelAt(300, 1023 - 500), kPhotoColor));
    EXPECT_TRUE(near(saved.pixelAt(400, 1023 - 650), kPhotoColor));
    EXPECT_TRUE(near(saved.pixelAt(450, 1023 - 500), {255, 0, 0, 255}));
    EXPECT_TRUE(near(saved.pixelAt(400, 1023 - 700), stickerColor(7)));
}

// Erasing and sticker mode exclude each other: opening either panel ends erasing, the sticker
// panel starts sticker mode, and the eraser button ends it. Each panel is closed before the next
// button is tapped, because the bottom bar only sounds while a panel is down.
TEST_F(PortraitTest, OpeningAPanelEndsErasingAndStickerMode) {
    startPortrait();
    tapAndSettle(kEraserButton);
    EXPECT_TRUE(portrait_->isErasing());
    tapAndSettle(kPaintButton);
    EXPECT_FALSE(portrait_->isErasing());
    tapAndSettle(kPanelClose);
    tapAndSettle(kEraserButton);
    tapAndSettle(kStickerButton);
    EXPECT_FALSE(portrait_->isErasing());
    EXPECT_TRUE(portrait_->isStickerMode());
    tapAndSettle(kPanelClose);
    tapAndSettle(kEraserButton);
    EXPECT_FALSE(portrait_->isStickerMode());
    EXPECT_TRUE(portrait_->isErasing());
}

TEST_F(PortraitTest, HighlighterAfterRedOnThePencilKeepsRed) {
    startPortrait();
    chooseColour(Pen::Pencil, 19);
    tapAndSettle(kPaintButton);
    tap(penPoint(Pen::Highlighter));
    EXPECT_EQ(portrait_->pen(), Pen::Highlighter);
    // Choosing a pen changes the brush's picture and the colour menu on show, while the colour
    // number and the brush's tint carry over from the pen before.
    EXPECT_EQ(portrait_->currentColour(), 19);
    EXPECT_EQ(portrait_->brush()->color(), (petal::Color3B{255, 0, 0}));
    EXPECT_TRUE(shows(portrait_->brush(), "HighLighter_Brush.png"));
    EXPECT_TRUE(portrait_->colourMenu(Pen::Highlighter)->isVisible());
    EXPECT_FALSE(portrait_->colourMenu(Pen::Pencil)->isVisible());
    EXPECT_TRUE(portrait_->isPanelOpen(portrait_->paintPanel()));  // a pen does not close it
}

TEST_F(PortraitTest, ColourItemsSpinOnlyTheFirstTimeTheirPenIsChosen) {
    startPortrait();
    tapAndSettle(kPaintButton);
    tap(penPoint(Pen::Pencil));
    petal::MenuItem* item = portrait_->colourItem(Pen::Pencil, 5);
    petal::MenuItem* current = portrait_->colourItem(Pen::Pencil, 2);
    EXPECT_EQ(portrait_->currentPenTag(), 101);
    EXPECT_LT(item->scaleX(), 0.1f);  // growing from 0
    // At 0.2 seconds the spin is partway, so the turn lies between a quarter and three quarters;
    // by 0.5 seconds it has ended and the item is at full size.
    runFor(0.2);
    EXPECT_GT(item->rotation(), 90.0f);
    EXPECT_LT(item->rotation(), 270.0f);
    runFor(0.3);
    EXPECT_FLOAT_EQ(item->scaleX(), 1.0f);
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    EXPECT_EQ(current->numberOfRunningActions(), 1u);  // the current colour pulses after its spin

    // A second tap on the same pen must not spin the items again. A restart would put the scale
    // back near 0, so it is checked both at once and 0.2 seconds later.
    tap(penPoint(Pen::Pencil));
    EXPECT_FLOAT_EQ(item->scaleX(), 1.0f);
    runFor(0.2);
    EXPECT_FLOAT_EQ(item->scaleX(), 1.0f);
    EXPECT_EQ(item->numberOfRunningActions(), 0u);

    tap(penPoint(Pen::Chalk));  // another pen spins its own items
    EXPECT_LT(portrait_->colourItem(Pen::Chalk, 5)->scaleX(), 0.1f);
}

TEST_F(PortraitTest, KnobStaysInItsBandAndSetsTheBrushSize) {
    startPortrait();
    tapAndSettle(kPaintButton);
    struct Step {
        float x;
        float knobX;
    };
    // A finger outside 212 to 539 is ignored, not clamped: at 600 the knob stays at 450 instead of
    // going to 539, and at 540 and 211 it stays at 539. Both end values are still accepted.
    const Step steps[] = {{450.0f, 450.0f}, {600.0f, 450.0f}, {539.0f, 539.0f},
                          {540.0f, 539.0f}, {211.0f, 539.0f}, {212.0f, 212.0f}};
    director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(kKnob));
    director().mainLoopStep();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.x);
        // The finger is now at y 300, well above the knob at 207, and still drags it: the knob
        // keeps the touch that began on it until that touch ends.
        director().queueTouch(petal::TouchPhase::Moved, 1, viewPointFor({step.x, 300.0f}));
        director().mainLoopStep();
        EXPECT_NEAR(portrait_->knob()->position().x, step.knobX, 0.01f);
        // Knob x 450 gives (2/3) * 450 / 540 = 0.556 and 212 gives 0.262. The halo follows at 0.4
        // more than the brush.
        EXPECT_NEAR(portrait_->brush()->scaleX(), (2.0f / 3.0f) * step.knobX / 540.0f, 1e-4f);
        EXPECT_NEAR(portrait_->halo()->scaleX(), portrait_->brush()->scaleX() + 0.4f, 1e-4f);
    }
    director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor({212.0f, 300.0f}));
    director().mainLoopStep();
    touch({400.0f, 300.0f}, {500.0f, 300.0f});  // no longer dragging the knob
    EXPECT_NEAR(portrait_->knob()->position().x, 212.0f, 0.01f);
}

// The knob's lower half lies over the bottom bar's middle button (its box reaches y 210), hidden
// under the open paint panel: a press there must drag the knob, not press the button.
TEST_F(PortraitTest, EveryPartOfTheKnobDragsItAndTheButtonUnderItStaysQuiet) {
    const petal::Vec2 offsets[] = {{0.0f, 0.0f}, {-24.0f, -24.0f}, {24.0f, -24.0f}, {0.0f, 24.0f}};
    for (const petal::Vec2 offset : offsets) {
        SCOPED_TRACE(testing::Message() << "knob + (" << offset.x << ", " << offset.y << ")");
        restartDirector();
        startPortrait();
        tapAndSettle(kPaintButton);
        // Drops the sound of the tap that opened the panel, so that the count of 0 below covers
        // the drag alone.
        forgetCalls();
        // The knob ends at the finger's own x of 450 whichever part of it was caught, so the
        // offset of the first touch is not carried along.
        stroke({kKnob + offset, {420.0f, 220.0f}, {450.0f, 220.0f}});
        EXPECT_NEAR(portrait_->knob()->position().x, 450.0f, 0.01f);
        EXPECT_NEAR(portrait_->brush()->scaleX(), (2.0f / 3.0f) * 450.0f / 540.0f, 1e-4f);
        EXPECT_EQ(effectPlays("Button.ogg"), 0);
        EXPECT_TRUE(portrait_->isPanelOpen(portrait_->paintPanel()));
    }
    // Off the knob the bar's buttons under the panel still only sound.
    tap({384.0f, 120.0f});
    EXPECT_EQ(effectPlays("Button.ogg"), 1);
    EXPECT_FALSE(portrait_->isStickerMode());
}

TEST_F(PortraitTest, BottomButtonsOnlySoundWhileAPanelIsDown) {
    startPortrait();
    tapAndSettle(kStickerButton);
    forgetCalls();
    // A plain tap is enough here, as no slide should start. The sound shows that the button did
    // get the tap and chose not to open its panel.
    tap(kPaintButton);
    EXPECT_EQ(effectPlays("Button.ogg"), 1);
    EXPECT_FALSE(portrait_->paintPanel()->isVisible());
    EXPECT_TRUE(portrait_->isPanelClosed(portrait_->paintPanel()));
    tap(kEraserButton);
    EXPECT_FALSE(portrait_->isErasing());
    EXPECT_TRUE(portrait_->isStickerMode());
}

TEST_F(PortraitTest, StickerOneIsStampedAfterClosingThePanelWithoutAChoice) {
    startPortrait();
    // Opening the panel is enough to enter sticker mode, with sticker 1 as the one chosen from the
    // start. The stamp counts as one in the main canvas and none in the under canvas.
    tapAndSettle(kStickerButton);
    tapAndSettle(kPanelClose);
    const petal::Vec2 at{300.0f, 400.0f};
    tap(at);
    EXPECT_EQ(portrait_->lastStamped(), (Stamped{0, 1}));
    EXPECT_TRUE(near(mainPixel(at), stickerColor(1)));
}

TEST_F(PortraitTest, ThreeTapsStampThreeCopiesOfStickerSevenCentredOnTheTaps) {
    startPortrait();
    chooseSticker(7);
    EXPECT_EQ(portrait_->currentSticker(), 7);
    // Counted after the choice, so that the comparison covers the taps alone: a sticker is drawn
    // into the canvas and must not stay behind as a child of the screen.
    const size_t children = portrait_->childCount();
    const petal::Vec2 taps[] = {{150.0f, 350.0f}, {400.0f, 500.0f}, {600.0f, 700.0f}};
    for (const petal::Vec2 at : taps) {
        tap(at);
    }
    EXPECT_EQ(portrait_->childCount(), children);  // no sticker node stays
    for (const petal::Vec2 at : taps) {
        SCOPED_TRACE(at.x);
        // 150 units wide: inside 74 units either way, clear at 76.
        for (const petal::Vec2 d : {petal::Vec2{-74, -74}, {74, 74}, {-74, 74}, {0, 0}}) {
            EXPECT_TRUE(near(mainPixel(at + d), stickerColor(7)));
        }
        EXPECT_EQ(mainPixel(at + petal::Vec2{-77, 0}).a, 0);
        EXPECT_EQ(mainPixel(at + petal::Vec2{0, 77}).a, 0);
    }
}

TEST_F(PortraitTest, ADragInStickerModeStampsOnceWhereItBegan) {
    startPortrait();
    chooseSticker(3);
    // The sticker covers 75 units each way from (200, 400), so the middle of the drag and its end
    // are both outside it and must stay clear.
    touch({200.0f, 400.0f}, {500.0f, 600.0f});
    EXPECT_TRUE(near(mainPixel({200.0f, 400.0f}), stickerColor(3)));
    EXPECT_EQ(mainPixel({500.0f, 600.0f}).a, 0);
    EXPECT_EQ(mainPixel({350.0f, 500.0f}).a, 0);
}

TEST_F(PortraitTest, ForwardArrowTwiceSavesOnceAndChangesTheSceneOnce) {
    startPortrait();
    // Both taps are queued before a single step of the main loop, so the second arrives while the
    // portrait is still the running scene. It must neither save, sound nor change the scene again.
    for (int i = 0; i < 2; ++i) {
        director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(kForward));
        director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(kForward));
    }
    director().mainLoopStep();
    int captured = 0;
    for (const petal::LogLine& line : log_.lines()) {
        captured += line.text == "Image Captured Successfully";
    }
    EXPECT_EQ(captured, 1);
    EXPECT_EQ(effectPlays("Button.ogg"), 1);
    director().mainLoopStep();
    EXPECT_NE(runningLayer<GameCompliteScreen>(), nullptr);

    petal::FileUtils::shared().finishWrites();  // written in the background
    const std::string bytes = petal::test::readFile(writable() + "/Image_Save.png");
    // In a PNG the colour type is byte 25: 8 bytes of signature, 4 of length, 4 of chunk name, 4
    // of width, 4 of height and 1 of bit depth come before it.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[25], 6) << "PNG colour type: RGBA";
}

// A full disk: the portrait cannot be written. The old file goes, so that no later screen shows
// it as this portrait.
TEST_F(PortraitTest, PortraitThatCannotBeWrittenLeavesNoStalePictureToShow) {
    writeColoredPicture(writable() + "/Image_Save.png", 768, 1024, {1, 2, 3, 255});
    startPortrait();
    // The temporary the save writes first cannot be made.
    const std::string blocker =
        writable() + "/Image_Save.png.tmp-" + std::to_string(static_cast<long>(getpid()));
    // A directory with the temporary's exact name makes opening it as a file fail. The name
    // includes the process id, so it has to be built in the same way as the save builds it.
    std::filesystem::create_directories(blocker);
    tap(kForward);
    director().mainLoopStep();
    // The game complete screen shows the portrait just taken, from memory.
    const auto* complete = runningLayer<GameCompliteScreen>();
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->pictureSprite()->position(), (petal::Vec2{384.0f, 462.0f}));
    EXPECT_TRUE(ZukImage::hasPicture(complete->pictureSprite()));

    // The write runs in the background, so the warning and the removal of the old file can be
    // relied on only after this wait.
    petal::FileUtils::shared().finishWrites();
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "ScreenPhotograph",
                         {"Image_Save.png not saved", "earlier one is removed"}));
    EXPECT_FALSE(std::filesystem::exists(writable() + "/Image_Save.png"));
    std::filesystem::remove(blocker);
}

TEST_F(PortraitTest, StickerTitleIsSmallerInJapanese) {
    struct Case {
        int language;
        float size;
    };
    for (const Case c : {Case{6, 25.0f}, Case{10, 30.0f}, Case{0, 30.0f}, Case{5, 30.0f}}) {
        SCOPED_TRACE(c.language);
        // The language is set before the scene is built, because the title gets its font size
        // then. Language 6 gives 25 and the other three give 30, with the position the same for
        // all four.
        LanguageID = c.language;
        restartDirector();
        start(Design_Portrait::scene());
        const auto* portrait = runningLayer<Design_Portrait>();
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->stickerTitle()->desc().fontSize, c.size);
        EXPECT_EQ(portrait->stickerTitle()->position(), (petal::Vec2{375.0f, 840.0f}));
    }
}

}  // namespace
}  // namespace game::test
