// The second design screen through the real director and input: how it is built, painting by
// strokes (what paints and what does not), the tabs, the choices of the five lists, diamonds and
// the edit panel, and the way out: the photograph, the painted flag and the first screen's nail.
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "design/Mask_For_Nail_Polish.h"
#include "design/Phase1.h"
#include "game/phase2_test_support.h"
#include "helpers/ZukImage.h"
#include "petal/menu.h"
#include "petal/particle_system.h"
#include "petal/texture_cache.h"
#include "screens/HomeScreen.h"

namespace game::test {
namespace {

// Reads with the stream operator, so it returns just the first word, up to whitespace: enough for
// the one-word "old" the leaving tests plant. A file that cannot be opened gives an empty string,
// which compares unequal to "old", so a deleted file fails the check as a changed one does.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::string content;
    in >> content;
    return content;
}

// Pixels read back from a drawn picture are compared with a tolerance of 2 instead of exactly.
// Checks that nothing was painted look at alpha 0 directly, so the tolerance cannot hide a faint
// stamp there.
bool sameColor(petal::Color4B a, petal::Color4B b) {
    return petal::test::near(a, b, 2);
}

TEST_F(Phase2Test, BuildsTheCloseUpForTheFingerWithTheColourListOpen) {
    // Both globals must be set before enter(), because building the screen reads them. 12 gives a
    // visible pattern with picture 12; 0 means no pattern, yet the sprite still gets picture 1 and
    // is merely hidden.
    selected_pattern_for_finger[kPaintFinger] = 12;
    selected_up_pattern_for_finger[kPaintFinger] = 0;
    enter();
    EXPECT_EQ(screen_->currentTab(), Phase2::kColors);
    EXPECT_EQ(screen_->diamondCount(), 0);
    EXPECT_EQ(screen_->selectedDiamond(), 0);
    EXPECT_FALSE(ZukImage::hasPicture(screen_->canvasPicture()))
        << "no earlier painting, and the background covers the window";
    EXPECT_EQ(petal::TextureCache::shared().find("i5_background-1.png"), nullptr)
        << "a picture no pixel shows is not even loaded";
    EXPECT_FALSE(screen_->earlierPainting()->isVisible());
    ASSERT_NE(screen_->paintCanvas(), nullptr);
    EXPECT_EQ(screen_->paintCanvas()->pixelsWide(), 768);
    // Half of the 768 by 1024 window, so the canvas covers it exactly and window points and canvas
    // points are the same. The painting tests rely on this when they look up a touched point in
    // the canvas.
    EXPECT_EQ(screen_->paintCanvas()->position(), (petal::Vec2{384.0f, 512.0f}));
    EXPECT_EQ(screen_->brush()->color(), (petal::Color3B{248, 190, 204}));
    EXPECT_FLOAT_EQ(screen_->brush()->scaleX(), 1.2f);
    EXPECT_EQ(screen_->brush()->zOrder(), -1);
    EXPECT_TRUE(screen_->patternSprite()->isVisible());
    EXPECT_TRUE(shows(screen_->patternSprite(), "phase2_pattern_use12.png"));
    EXPECT_FALSE(screen_->upPatternSprite()->isVisible()) << "number 0: picture 1, hidden";
    EXPECT_TRUE(shows(screen_->upPatternSprite(), "phase2_up_pattern_use1.png"));
    // The shading has to be the last child, drawn over every other layer of the nail. The blend
    // function adds nothing of the source's own colour and multiplies what is already there by one
    // minus the source's alpha: an opaque pixel erases what lies under it, a clear one leaves it
    // alone.
    EXPECT_EQ(screen_->nailContainer()->children().back(), screen_->shadingSprite());
    EXPECT_EQ(screen_->nailContainer()->blendFunc(),
              (petal::BlendFunc{petal::kBlendZero, petal::kBlendOneMinusSrcAlpha}));
    EXPECT_EQ(screen_->polishMask()->parent(), screen_);
    EXPECT_EQ(screen_->editPanel()->scaleX(), 0.0f);
    // Buttons stand 130 apart: tab 1 at 130 - 10 = 120, tab 2 at 250. Just the colour list exists
    // after set-up; the other tabs have a null list until they are opened, so code that asks for a
    // list must allow for null.
    for (int tab = 1; tab <= Phase2::kTabs; ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(screen_->tabButton(tab)->tag(), tab);
        EXPECT_EQ(screen_->tabButton(tab)->parent()->position(),
                  (petal::Vec2{130.0f * tab - 10.0f, 180.0f}));
        EXPECT_EQ(screen_->list(tab) != nullptr, tab == Phase2::kColors);
    }
    // The colour list: 31 items flown in to 60 + 100 (i - 1), item 1 lowest.
    petal::ScrollView* colours = screen_->list(Phase2::kColors);
    EXPECT_EQ(colours->position(), (petal::Vec2{30.0f, 300.0f}));
    // 31 items of 100 units each make 3100. Item 31 then sits at 60 + 100 * 30 = 3060, which
    // leaves 40 units between its centre and the top of the content.
    EXPECT_EQ(colours->contentSize(), (petal::Size{100.0f, 3100.0f}));
    EXPECT_EQ(screen_->listItem(Phase2::kColors, 31)->parent()->position(),
              (petal::Vec2{70.0f, 3060.0f}));
    EXPECT_EQ(screen_->backArrow()->parent()->position(), (petal::Vec2{650.0f, 750.0f}));
    EXPECT_EQ(screen_->backArrow()->parent()->zOrder(), 100);
    EXPECT_EQ(screen_->homeMenu()->position(), (petal::Vec2{650.0f, 850.0f}));
}

TEST_F(Phase2Test, TheBackArrowSquashesAfterAPauseAndRests) {
    enter();
    petal::MenuItemImage* arrow = screen_->backArrow();
    runFor(1.3);  // 1.9 s after set-up, before the shortest pause (2 s) is over
    EXPECT_EQ(arrow->scaleX(), 1.0f);
    bool squashed = false;
    // The result is latched over 300 steps, because the squash is brief and the arrow may be back
    // at full size when the loop ends. Either axis counts, whichever is pressed in first.
    for (int frame = 0; frame < 60 * 5; ++frame) {
        director().mainLoopStep();
        squashed = squashed || arrow->scaleX() < 0.95f || arrow->scaleY() < 0.95f;
    }
    EXPECT_TRUE(squashed);
}

// What a frame draws: nothing hidden costs fill, and only a stroke or a choice draws into a
// render texture. The picture under the opaque background is left out without changing a pixel,
// and the one polish mask is the layer's only one.
TEST_F(Phase2Test, AQuietFrameDrawsIntoNoRenderTextureAndSkipsWhatIsHidden) {
    enter();
    EXPECT_FALSE(screen_->canvasPicture()->isVisible()) << "under the opaque background";
    // The same layer is drawn twice, once as built and once with the canvas picture forced
    // visible, and compared exactly: this proves the hiding is only a saving. The picture is
    // hidden again afterwards so that the frames measured below are those of the real screen.
    const petal::Image shown = drawnAlone(screen_);
    screen_->canvasPicture()->setVisible(true);
    EXPECT_TRUE(drawnAlone(screen_) == shown) << "hiding it changed a pixel";
    screen_->canvasPicture()->setVisible(false);
    int masks = 0;
    for (petal::Node* child : screen_->children()) {
        masks += dynamic_cast<Mask_For_Nail_Polish*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(masks, 1);

    // A frame as the director draws one: its step, then the scene walked onto the window.
    petal::Renderer* renderer = petal::Renderer::current();
    // The stats of the step and of the scene walk are added up because the work is split between
    // them: a stroke stamps into the canvas while the step handles the touch, whereas the window
    // is drawn in the walk. Counting the walk alone would miss the stroke's target change.
    const auto frame = [&] {
        renderer->resetStats();
        director().mainLoopStep();
        petal::RenderStats stats = renderer->stats();
        EXPECT_TRUE(renderer->beginFrame({768.0f, 1024.0f}));
        director().runningScene()->visit(*renderer, petal::Affine::identity());
        renderer->endFrame();
        stats += renderer->stats();
        return stats;
    };
    const petal::RenderStats quiet = frame();
    EXPECT_GT(quiet.drawCalls, 0);
    EXPECT_EQ(quiet.targetChanges, 1) << "a frame without input: the window only";
    director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(kOnNail));
    frame();
    director().queueTouch(petal::TouchPhase::Moved, 1, viewPointFor(kOnNail + petal::Vec2{40, 0}));
    EXPECT_GT(frame().targetChanges, 1) << "a stroke paints into the canvas";
    director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(kOnNail + petal::Vec2{40, 0}));
    // The frame that handles the lifted finger is run but not judged; the next one has to be back
    // to a single target.
    frame();
    EXPECT_EQ(frame().targetChanges, 1) << "a frame after the stroke";
    // 20 is the middle of the 40 unit move. The canvas is read first and then the composed screen,
    // so a failure tells whether the stamping or the display went wrong.
    EXPECT_TRUE(sameColor(canvasAt(kOnNail + petal::Vec2{20, 0}), kBrushStart));
    EXPECT_TRUE(sameColor(shownAt(kOnNail + petal::Vec2{20, 0}), kBrushStart)) << "seen";
}

// The nail screen's frames drawn by the director as a runner has it draw them (each finished
// before the next): once the first has kept the polish mask's picture, none of them, quiet or
// painting, makes a GL call that waits for queued drawing, and what the mask's opaque scenery
// covers is left undrawn.
TEST_F(Phase2Test, TheNailScreensFramesMakeNoSyncCall) {
    enter();
    petal::Renderer* renderer = petal::Renderer::current();
    director().setRenderer(renderer);
    // The director is shared by all tests, and an ASSERT leaves the test function early. The
    // destructor takes the renderer away on every way out, so that no later test finds the
    // director still drawing.
    struct Detach {
        ~Detach() { petal::Director::shared().setRenderer(nullptr); }
    } detach;
    // Here the director draws by itself within its step, since it has been given the renderer, so
    // no separate scene walk is needed. finish() completes each frame's drawing before the next
    // begins, and the figures come from the director's own frame record.
    const auto frame = [&] {
        director().mainLoopStep();
        renderer->finish();
        return director().frameStats().render;
    };
    // The first frame is left out of the counts: it is the one in which the mask's picture is made
    // and kept. The assertion after it guards the loop, which would otherwise measure frames that
    // still have to make it.
    frame();
    ASSERT_TRUE(screen_->polishMask()->getMasked()->isKept());
    // 786,432 pixels. The limit of twice that, 1,572,864, means that all layers together fill less
    // than two full windows, which holds only while covered parts are trimmed away.
    const int64_t window = 768 * 1024;
    for (int i = 0; i < 10; ++i) {
        const petal::RenderStats quiet = frame();
        EXPECT_EQ(quiet.syncCalls, 0) << "quiet frame " << i;
        EXPECT_GT(quiet.quadsTrimmed, 0) << "the background and the canvas cut to the nail";
        EXPECT_LT(quiet.filledPixels, 2 * window);
    }
    director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(kOnNail));
    EXPECT_EQ(frame().syncCalls, 0);
    for (int step = 1; step <= 5; ++step) {
        director().queueTouch(petal::TouchPhase::Moved, 1,
                              viewPointFor(kOnNail + petal::Vec2{10.0f * step, 0}));
        EXPECT_EQ(frame().syncCalls, 0) << "painting, move " << step;
    }
    director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(kOnNail + petal::Vec2{50, 0}));
    EXPECT_EQ(frame().syncCalls, 0);
    EXPECT_TRUE(sameColor(shownAt(kOnNail + petal::Vec2{20, 0}), kBrushStart)) << "painted";
}

// A background that is missing leaves the earlier picture in sight, as before (drawn, as in a
// frame, over opaque black: the nail cut left it blending by the window's alpha).
TEST_F(Phase2Test, WithoutABackgroundPictureTheCanvasPictureShows) {
    // Has to happen before enter(), because the choice between showing and hiding the canvas
    // picture is made from what set-up finds.
    std::filesystem::remove(assetRoot() + "/background-" + std::to_string(Selected_BG) + ".png");
    enter();
    EXPECT_TRUE(screen_->canvasPicture()->isVisible());
    petal::RenderTexture* window = petal::RenderTexture::create(768, 1024);
    ASSERT_NE(window, nullptr);
    window->beginAndClear(0.0f, 0.0f, 0.0f, 1.0f);
    screen_->visit(*petal::Renderer::current(), petal::Affine::identity());
    window->end();
    EXPECT_TRUE(sameColor(pixelAt(window->readImage(), {20.0f, 1000.0f}), kCanvasColor));
}

// ---- Painting ----------------------------------------------------------------------------------

TEST_F(Phase2Test, AStrokeInAColourTabStampsAlongEveryMove) {
    enter();
    // The first move is 40 units long and the second, by (80, 60), 100 units. The points checked
    // are the middles of the moves, (400, 500) and (460, 530), where no touch was ever reported,
    // so the paint there comes from stamps set between touches. The landing point gets its paint
    // from the first move, as a touch alone paints nothing.
    stroke({{380.0f, 500.0f}, {420.0f, 500.0f}, {500.0f, 560.0f}});
    EXPECT_TRUE(sameColor(canvasAt({380.0f, 500.0f}), kBrushStart)) << "the landing point";
    EXPECT_TRUE(sameColor(canvasAt({400.0f, 500.0f}), kBrushStart)) << "along the first move";
    EXPECT_TRUE(sameColor(canvasAt({460.0f, 530.0f}), kBrushStart)) << "along the second";
    EXPECT_TRUE(sameColor(canvasAt({600.0f, 400.0f}), kClear));
    EXPECT_TRUE(sameColor(shownAt({460.0f, 530.0f}), kBrushStart)) << "seen on the nail";
    EXPECT_TRUE(sameColor(shownAt({445.0f, 700.0f}), kWhite)) << "the nail where unpainted";
}

TEST_F(Phase2Test, WhatPaintsNothing) {
    struct Case {
        const char* what;
        int tab;
        std::vector<petal::Vec2> path;
    };
    const petal::Vec2 at = kOnNail;
    // The slow drag ends about three units from where it began and still paints nothing: distance
    // is judged from one move to the next, not from the landing point. The last three cases are
    // long enough to paint, so there it is the open tab that prevents it.
    const Case cases[] = {
        {"a tap", Phase2::kColors, {at, at}},
        {"a slow drag, one unit a move",
         Phase2::kColors,
         {at, at + petal::Vec2{1, 0}, at + petal::Vec2{2, 0}, at + petal::Vec2{3, 0},
          at + petal::Vec2{3, 1}}},
        {"a drag in the patterns", Phase2::kPatterns, {at, at + petal::Vec2{60, 0}}},
        {"a drag in the up patterns", Phase2::kUpPatterns, {at, at + petal::Vec2{60, 0}}},
        {"a drag in the diamonds", Phase2::kDiamonds, {at, at + petal::Vec2{60, 0}}},
    };
    // Each case starts from a new director and a new screen, so paint or an open tab from one case
    // cannot reach the next. enter() already leaves the colour list open, hence only other tabs
    // are opened by hand.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartDirector();
        enter();
        if (c.tab != Phase2::kColors) {
            openTab(c.tab);
        }
        stroke(c.path);
        const petal::Image canvas = screen_->paintCanvas()->readImage();
        // The widest drag runs 60 units and the large brush is 72 wide, so a stroke would reach
        // from 36 before the start to 96 beyond it. Sampling from -40 to 100 covers all of that,
        // and steps of 5 cannot jump over a stamp.
        for (float x = at.x - 40.0f; x <= at.x + 100.0f; x += 5.0f) {
            ASSERT_EQ(pixelAt(canvas, {x, at.y}).a, 0) << x;
        }
    }
}

// However long the move, its stamps reach the GPU together.
TEST_F(Phase2Test, EveryStampOfAMoveGoesOutInOneDrawCall) {
    enter();
    petal::Renderer* renderer = petal::Renderer::current();
    director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor({100.0f, 100.0f}));
    director().mainLoopStep();
    // Moves of 10, 500 and about 640 units. The number of stamps grows with the length while the
    // draw calls must stay at one. The landing is handled in a step of its own beforehand and the
    // stats are reset before each move, so nothing else is counted.
    for (const petal::Vec2 to :
         {petal::Vec2{110.0f, 100.0f}, petal::Vec2{410.0f, 500.0f}, petal::Vec2{10.0f, 1000.0f}}) {
        SCOPED_TRACE(to.y);
        renderer->resetStats();
        director().queueTouch(petal::TouchPhase::Moved, 1, viewPointFor(to));
        director().mainLoopStep();
        EXPECT_EQ(renderer->stats().drawCalls, 1);
    }
    director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor({10.0f, 1000.0f}));
    director().mainLoopStep();
}

// The lists scroll by drags that start on their items; such a drag chooses nothing.
TEST_F(Phase2Test, ScrollingAListChoosesNothing) {
    enter();
    // The drag starts on the centre of item 5: the list stands at (30, 300) and the item at (70,
    // 460) in it, which gives (100, 760). Were the drag taken as a tap, the brush would change to
    // that item's colour. The finger goes down 60 units in all; the offset has to follow by more
    // than half of that.
    stroke({{100.0f, 760.0f}, {100.0f, 740.0f}, {100.0f, 700.0f}});
    EXPECT_EQ(screen_->brush()->color(), (petal::Color3B{248, 190, 204}));
    EXPECT_EQ(screen_->lastChoice(), 0);
    EXPECT_LT(screen_->list(Phase2::kColors)->contentOffset().y, -30.0f);
}

TEST_F(Phase2Test, PaintBesideTheNailStaysInTheCanvasButIsNotSeen) {
    enter();
    stroke({kOnFingerBesideNail, kOnFingerBesideNail + petal::Vec2{0, 40}});
    const petal::Vec2 spot = kOnFingerBesideNail + petal::Vec2{0, 20};
    // The mask cuts the picture on its way to the window and not the canvas itself. The paint
    // beside the nail is therefore really there, and the composed screen still shows the plain
    // hand.
    EXPECT_TRUE(sameColor(canvasAt(spot), kBrushStart));
    EXPECT_TRUE(sameColor(shownAt(spot), kHandColor));
}

TEST_F(Phase2Test, PaintingHidesTheArrowAndParksHomeUntilTheFingerLifts) {
    enter();
    // Both touches are queued before one step, so landing and first move are handled together. The
    // arrow is made invisible, while the home menu is moved far outside the window; lifting the
    // finger has to undo both, each in its own way.
    director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(kOnNail));
    director().queueTouch(petal::TouchPhase::Moved, 1, viewPointFor(kOnNail + petal::Vec2{20, 0}));
    director().mainLoopStep();
    EXPECT_FALSE(screen_->backArrow()->isVisible());
    EXPECT_EQ(screen_->homeMenu()->position(), (petal::Vec2{100000000.0f, 100000000.0f}));
    director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(kOnNail));
    director().mainLoopStep();
    EXPECT_TRUE(screen_->backArrow()->isVisible());
    EXPECT_EQ(screen_->homeMenu()->position(), (petal::Vec2{650.0f, 850.0f}));
}

TEST_F(Phase2Test, TheUpColourTabPaintsWithTheSmallerBrush) {
    enter();
    openTab(Phase2::kUpColors);
    EXPECT_FLOAT_EQ(screen_->brush()->scaleX(), 0.5f);
    choose(Phase2::kUpColors, 4);
    EXPECT_EQ(screen_->brush()->color(), (petal::Color3B{216, 175, 201}));
    stroke({kOnNail, kOnNail + petal::Vec2{50, 0}});
    EXPECT_TRUE(sameColor(canvasAt(kOnNail + petal::Vec2{25, 0}), {216, 175, 201, 255}));
    // The small brush reaches 15 units from the line of the stroke, the large one 36. A point 20
    // units above it is clear with the first and would be painted with the second, so this tells
    // the two sizes apart.
    EXPECT_EQ(canvasAt(kOnNail + petal::Vec2{25, 20}).a, 0) << "30 units wide, not 72";
    openTab(Phase2::kColors);
    EXPECT_FLOAT_EQ(screen_->brush()->scaleX(), 1.2f);
    EXPECT_EQ(screen_->brush()->color(), (petal::Color3B{216, 175, 201})) << "colour is kept";
}

// ---- Colours -----------------------------------------------------------------------------------

TEST_F(Phase2Test, AColourChosenAgainOnlyBounces) {
    enter();
    choose(Phase2::kColors, 5);
    EXPECT_EQ(screen_->brush()->color(), (petal::Color3B{231, 35, 116}));
    // Any colour outside the table would do.
    screen_->brush()->setColor({1, 2, 3});  // so a second setting would show
    choose(Phase2::kColors, 5);
    EXPECT_EQ(screen_->brush()->color(), (petal::Color3B{1, 2, 3}));
    EXPECT_EQ(effectPlays("Button.ogg"), 2) << "both taps click";
    // Only the choice just before is compared, not all earlier ones: after item 6, item 5 counts
    // as new and sets its colour again.
    choose(Phase2::kColors, 6);
    EXPECT_EQ(screen_->brush()->color(), (petal::Color3B{198, 10, 114}));
    choose(Phase2::kColors, 5);
    EXPECT_EQ(screen_->brush()->color(), (petal::Color3B{231, 35, 116}));
    EXPECT_EQ(screen_->lastChoice(), 5);
    openTab(Phase2::kColors);
    EXPECT_EQ(screen_->lastChoice(), 0) << "a tab clears the last choice";
}

TEST_F(Phase2Test, ColourTableEndsAndTheFirstDarkColour) {
    enter();
    struct Case {
        int tab;
        int tag;
        petal::Color3B color;
    };
    // The two colour tabs have separate tables, so the same tag gives different colours in each.
    // 30 is the last tag with a colour, as item 31 clears the painting instead.
    const Case cases[] = {
        {Phase2::kColors, 1, {248, 190, 204}}, {Phase2::kColors, 27, {1, 0, 0}},
        {Phase2::kColors, 30, {196, 37, 255}}, {Phase2::kUpColors, 1, {201, 169, 177}},
        {Phase2::kUpColors, 27, {75, 73, 74}}, {Phase2::kUpColors, 30, {182, 126, 202}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        openTab(c.tab);
        choose(c.tab, c.tag);
        EXPECT_EQ(screen_->brush()->color(), c.color);
    }
}

// ---- Patterns ----------------------------------------------------------------------------------

TEST_F(Phase2Test, PatternsAreShownStoredAndTheLastItemHidesThem) {
    enter();
    struct Case {
        int tab;
        int tag;
        bool shown;
        int stored;
        const char* picture;
    };
    // The order matters, since the cases share one screen. Item 41 hides the pattern and stores 0,
    // and item 40 right after it must make the same layer visible again as well as change its
    // picture. 17 is the hiding item of the shorter up pattern list.
    const Case cases[] = {
        {Phase2::kPatterns, 12, true, 12, "phase2_pattern_use12.png"},
        {Phase2::kPatterns, 41, false, 0, nullptr},
        {Phase2::kPatterns, 40, true, 40, "phase2_pattern_use40.png"},
        {Phase2::kUpPatterns, 3, true, 3, "phase2_up_pattern_use3.png"},
        {Phase2::kUpPatterns, 17, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        openTab(c.tab);
        choose(c.tab, c.tag);
        const bool up = c.tab == Phase2::kUpPatterns;
        petal::Sprite* layer = up ? screen_->upPatternSprite() : screen_->patternSprite();
        EXPECT_EQ(layer->isVisible(), c.shown);
        // This global is what the next visit builds from, as the first test shows, so a choice
        // that changed the sprite alone would be lost on leaving.
        EXPECT_EQ((up ? selected_up_pattern_for_finger : selected_pattern_for_finger)[kPaintFinger],
                  c.stored);
        if (c.picture != nullptr) {
            EXPECT_EQ(layer->texture(), textureOf(c.picture));
        }
        // Checked for every case, the hiding items included: they get the burst in the middle of
        // the window too.
        ASSERT_NE(screen_->lastBurst(), nullptr);
        EXPECT_EQ(screen_->lastBurst()->position(), (petal::Vec2{384.0f, 512.0f}));
        EXPECT_EQ(screen_->lastBurst()->zOrder(), 100);
    }
}

// Counts the plays of any of the five spoken lines, so a test holds whichever of them is chosen.
// The names differ, so one call adds at most 1, and clicks and other sounds add nothing.
int compliments(const std::vector<std::string>& calls) {
    int n = 0;
    for (const std::string& call : calls) {
        for (const char* line : {"Wow gorgeous.ogg", "Wow that's superb.ogg", "Good one.ogg",
                                 "Wow that looks nice.ogg", "That looks beautiful.ogg"}) {
            n += call == std::string("playEffect ") + line;
        }
    }
    return n;
}

TEST_F(Phase2Test, ComplimentsFollowEveryFourthItemButNotTheLast) {
    enter();
    struct Case {
        int tab;
        int tag;
        int compliments;
    };
    // Tags divisible by four bring a compliment: 12, 40, 16 and 8. Diamond item 28 is the telling
    // case: 28 = 4 * 7, but as the last item it removes instead of adding and stays silent. Colour
    // item 8 shows that the colour tabs give no compliments.
    const Case cases[] = {
        {Phase2::kPatterns, 12, 1},   {Phase2::kPatterns, 13, 0},   {Phase2::kPatterns, 40, 1},
        {Phase2::kPatterns, 41, 0},   {Phase2::kUpPatterns, 16, 1}, {Phase2::kUpPatterns, 15, 0},
        {Phase2::kUpPatterns, 17, 0}, {Phase2::kDiamonds, 8, 1},    {Phase2::kDiamonds, 9, 0},
        {Phase2::kDiamonds, 28, 0},   {Phase2::kColors, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << " item " << c.tag);
        openTab(c.tab);
        // Drops the sounds of the previous case and of the tab change, so that the count belongs
        // to this one choice.
        forgetCalls();
        choose(c.tab, c.tag);
        EXPECT_EQ(compliments(audioCalls()), c.compliments);
    }
}

// ---- Diamonds and the edit panel ---------------------------------------------------------------

TEST_F(Phase2Test, ADiamondIsPlacedSelectedAndShownInThePanelWhenTouched) {
    enter();
    openTab(Phase2::kDiamonds);
    choose(Phase2::kDiamonds, 7);
    ASSERT_EQ(screen_->diamondCount(), 1);
    // Diamonds are numbered from 1 in the order they are placed, and 0 stands for no selection.
    // The tag keeps the number of the list item, which also names both the placed picture and the
    // one in the panel.
    petal::Sprite* piece = screen_->diamond(1);
    EXPECT_EQ(piece->position(), (petal::Vec2{400.0f, 500.0f}));
    EXPECT_EQ(piece->tag(), 7);
    EXPECT_EQ(piece->zOrder(), 2);
    EXPECT_TRUE(shows(piece, "phase2_sticker_use7.png"));
    EXPECT_EQ(screen_->selectedDiamond(), 1);
    EXPECT_EQ(screen_->editPanel()->scaleX(), 0.0f) << "shown only when touched";
    choose(Phase2::kDiamonds, 7);
    EXPECT_EQ(screen_->diamondCount(), 1) << "the same diamond twice in a row: a bounce";

    // The drag starts on the diamond's centre and covers (50, 60) in total, so the piece ends at
    // (400 + 50, 500 + 60).
    stroke({{400.0f, 500.0f}, {430.0f, 520.0f}, {450.0f, 560.0f}});
    EXPECT_FLOAT_EQ(screen_->editPanel()->scaleX(), 1.3f);
    EXPECT_TRUE(shows(screen_->editPreview(), "sticker-7.png"));
    EXPECT_EQ(piece->position(), (petal::Vec2{450.0f, 560.0f})) << "dragged";
    EXPECT_FALSE(screen_->isDragging());
    tap({200.0f, 700.0f});
    EXPECT_EQ(screen_->editPanel()->scaleX(), 0.0f) << "a touch elsewhere hides the panel";
    EXPECT_EQ(screen_->selectedDiamond(), 1) << "but keeps the selection";
    forgetCalls();
    pressEdit(Phase2::kRotate);
    EXPECT_EQ(piece->rotation(), 0.0f) << "the hidden panel's buttons cannot be hit";
    EXPECT_EQ(effectPlays("Button.ogg"), 0);
}

TEST_F(Phase2Test, OverlappingDiamondsSelectTheOnePlacedLater) {
    enter();
    openTab(Phase2::kDiamonds);
    choose(Phase2::kDiamonds, 2);
    choose(Phase2::kDiamonds, 3);
    tap({400.0f, 500.0f});
    EXPECT_EQ(screen_->selectedDiamond(), 2);
    // One touch hits both pieces and raises both from 2 to 3, so the z order cannot tell which is
    // on top. At equal z the order among the children decides, and that has to remain the order of
    // placing.
    EXPECT_EQ(screen_->diamond(1)->zOrder(), 3);
    EXPECT_EQ(screen_->diamond(2)->zOrder(), 3);
    const auto& children = screen_->children();
    EXPECT_GT(std::find(children.begin(), children.end(), screen_->diamond(2)),
              std::find(children.begin(), children.end(), screen_->diamond(1)))
        << "the later one stays on top";
    tap({400.0f, 560.0f});  // beside both: they go back to z 2
    EXPECT_EQ(screen_->diamond(1)->zOrder(), 2);
}

TEST_F(Phase2Test, ReopeningTheDiamondTabClearsTheSelectionButNotThePanel) {
    enter();
    openTab(Phase2::kDiamonds);
    choose(Phase2::kDiamonds, 2);
    tap({400.0f, 500.0f});
    ASSERT_FLOAT_EQ(screen_->editPanel()->scaleX(), 1.3f);
    openTab(Phase2::kDiamonds);
    EXPECT_EQ(screen_->selectedDiamond(), 0);
    EXPECT_FLOAT_EQ(screen_->editPanel()->scaleX(), 1.3f);
    const petal::Sprite* piece = screen_->diamond(1);
    // Relies on the edit tags being consecutive from kRotate to kDelete. The panel is still open,
    // so each button is really hit and clicks, but with selection 0 there is no piece to act on:
    // the edit code has to check for that before it looks a diamond up.
    for (int tag = Phase2::kRotate; tag <= Phase2::kDelete; ++tag) {
        SCOPED_TRACE(tag);
        forgetCalls();
        pressEdit(tag);
        EXPECT_EQ(audioCalls(), (std::vector<std::string>{"playEffect Button.ogg"}));
        EXPECT_EQ(piece->rotation(), 0.0f);
        EXPECT_EQ(piece->scaleX(), 1.0f);
        EXPECT_EQ(piece->position(), (petal::Vec2{400.0f, 500.0f}));
    }
}

TEST_F(Phase2Test, EditButtonsTurnZoomWithinLimitsAndDelete) {
    enter();
    openTab(Phase2::kDiamonds);
    choose(Phase2::kDiamonds, 2);
    tap({400.0f, 500.0f});
    petal::Sprite* piece = screen_->diamond(1);
    // Each press turns by 2 degrees: 45 presses make 90, and one press back gives 88.
    for (int i = 0; i < 45; ++i) {
        pressEdit(Phase2::kRotate);
    }
    EXPECT_NEAR(piece->rotation(), 90.0f, 1e-3f) << "clockwise";
    pressEdit(Phase2::kRotateBack);
    EXPECT_NEAR(piece->rotation(), 88.0f, 1e-3f);

    // The scale may pass a limit by 0.05 for one press before the next press sets it back, so the
    // extreme is tracked at every press and not only at the end. The limits are 2.0 and 0.5. The
    // way down is longer, 1.5 against 1.0 from the starting scale, hence the 40 presses instead of
    // 30.
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        pressEdit(Phase2::kZoomIn);
        largest = std::max(largest, piece->scaleX());
    }
    EXPECT_LE(largest, 2.05f + 1e-4f);
    EXPECT_FLOAT_EQ(piece->scaleX(), 2.0f) << "a press at the limit sets it exactly";
    float smallest = 10.0f;
    for (int i = 0; i < 40; ++i) {
        pressEdit(Phase2::kZoomOut);
        smallest = std::min(smallest, piece->scaleX());
    }
    EXPECT_GE(smallest, 0.45f - 1e-4f);
    EXPECT_FLOAT_EQ(piece->scaleX(), 0.5f);

    // Deleting moves the piece far out of the window and leaves it in place in the numbering, so
    // the numbers of the other diamonds do not shift. Only the last item of the list really
    // removes pieces.
    pressEdit(Phase2::kDelete);
    EXPECT_EQ(piece->position(), (petal::Vec2{200000.0f, 200000.0f}));
    EXPECT_EQ(screen_->editPanel()->scaleX(), 0.0f);
    EXPECT_EQ(screen_->diamondCount(), 1) << "still counted";
    EXPECT_EQ(screen_->selectedDiamond(), 1);
}

TEST_F(Phase2Test, TheLastDiamondItemRemovesThemAll) {
    enter();
    openTab(Phase2::kDiamonds);
    forgetCalls();
    choose(Phase2::kDiamonds, 28);
    EXPECT_EQ(screen_->diamondCount(), 0);
    EXPECT_EQ(effectPlays("Button.ogg"), 1);
    EXPECT_NE(screen_->lastBurst(), nullptr) << "sound and burst with nothing to remove";
    choose(Phase2::kDiamonds, 1);
    choose(Phase2::kDiamonds, 2);
    // Holds a reference of its own, because removal takes the piece from its parent and could free
    // it; the check of its parent below needs it alive.
    const petal::RefPtr<petal::Sprite> first(screen_->diamond(1));
    choose(Phase2::kDiamonds, 28);
    EXPECT_EQ(screen_->diamondCount(), 0);
    EXPECT_EQ(screen_->selectedDiamond(), 0);
    EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(Phase2Test, TheThousandthDiamondOnlyBouncesAndSounds) {
    enter();
    openTab(Phase2::kDiamonds);
    for (int i = 1; i < Phase2::kMaxDiamonds; ++i) {
        // The pieces are placed by direct calls, without the frames a tap takes. The items
        // alternate, 2 for odd i and 1 for even, because the same item twice in a row places
        // nothing and the count would stop at one.
        screen_->set_nail_diamond(screen_->listItem(Phase2::kDiamonds, 1 + i % 2));
    }
    choose(Phase2::kDiamonds, 3);  // the 999th, through a tap
    ASSERT_EQ(screen_->diamondCount(), Phase2::kMaxDiamonds);
    // Kept only to compare addresses: the same burst afterwards means that no new one was made.
    petal::ParticleSystem* burst = screen_->lastBurst();
    forgetCalls();
    choose(Phase2::kDiamonds, 4);
    EXPECT_EQ(screen_->diamondCount(), Phase2::kMaxDiamonds);
    EXPECT_EQ(screen_->selectedDiamond(), Phase2::kMaxDiamonds);
    EXPECT_EQ(screen_->lastBurst(), burst);
    // The refused item is not recorded as the last choice. The exact list of calls below also
    // shows that item 4, otherwise due a compliment by its number, gets none when nothing is
    // placed.
    EXPECT_EQ(screen_->lastChoice(), 3);
    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"stopAllEffects", "playEffect Button.ogg"}));
    EXPECT_GT(screen_->listItem(Phase2::kDiamonds, 4)->scaleX(), 1.0f) << "it bounces";
    choose(Phase2::kDiamonds, 28);
    EXPECT_EQ(screen_->diamondCount(), 0) << "removing all still works";
}

// ---- Leaving -----------------------------------------------------------------------------------

TEST_F(Phase2Test, TheBackArrowSavesTheNailAndTheFirstScreenShowsIt) {
    enter();
    choose(Phase2::kColors, 7);  // (231, 2, 2)
    // Runs from x 350 to 540 at height 535, so its middle is (445, 535), the point looked up in
    // the saved picture. The file must not exist before the arrow is tapped: painting alone writes
    // nothing.
    stroke({{350.0f, 535.0f}, {540.0f, 535.0f}});
    ASSERT_FALSE(std::filesystem::exists(paintingPath()));
    tap({650.0f, 750.0f});
    director().mainLoopStep();
    EXPECT_TRUE(nail_painted[kPaintFinger]);

    // The first screen shows the painting at once, while its file may still be being written.
    Phase1* first = runningLayer<Phase1>();
    ASSERT_NE(first, nullptr);
    petal::Sprite* nail = first->paintedNail(kPaintFinger);
    EXPECT_TRUE(nail->isVisible());
    const petal::Image shown = drawnAlone(nail);
    EXPECT_TRUE(sameColor(pixelAt(shown, nail->position()), {231, 2, 2, 255}));
    EXPECT_FALSE(first->paintedNail(2)->isVisible());

    // The photograph is written in the background; the file may be looked at only after this call
    // has waited for it.
    petal::FileUtils::shared().finishWrites();
    ASSERT_TRUE(std::filesystem::exists(paintingPath()));
    const petal::Image saved = petal::loadPngFile(paintingPath());
    EXPECT_EQ(saved.width(), 768);
    EXPECT_TRUE(sameColor(pixelAt(saved, {445.0f, 535.0f}), {231, 2, 2, 255}));
    // A point far from the nail: the photograph holds the whole window with its background, not
    // just the nail.
    EXPECT_TRUE(sameColor(pixelAt(saved, {700.0f, 950.0f}), kBackgroundColor));
    EXPECT_TRUE(sameColor(pixelAt(saved, {445.0f, 700.0f}), kWhite)) << "unpainted: the nail";
}

TEST_F(Phase2Test, ReenteringShowsTheEarlierPaintingUntilTheClearingColour) {
    enter();
    stroke({{350.0f, 535.0f}, {540.0f, 535.0f}});
    tap({650.0f, 750.0f});
    director().mainLoopStep();
    ASSERT_TRUE(nail_painted[kPaintFinger]);

    enter();
    EXPECT_TRUE(screen_->earlierPainting()->isVisible());
    EXPECT_EQ(canvasAt(kOnNail).a, 0) << "under a fresh canvas";
    EXPECT_TRUE(sameColor(shownAt(kOnNail), kBrushStart));
    openTab(Phase2::kPatterns);
    choose(Phase2::kPatterns, 5);
    openTab(Phase2::kDiamonds);
    choose(Phase2::kDiamonds, 5);
    openTab(Phase2::kUpColors);
    stroke({{350.0f, 600.0f}, {540.0f, 600.0f}});
    // Item 31 empties the canvas and also hides the earlier painting, which is a separate sprite
    // that clearing the canvas would not touch. The stroke just before it gives the canvas
    // something to lose, and the pattern and the diamond were added to show that they survive.
    choose(Phase2::kUpColors, 31);
    EXPECT_FALSE(screen_->earlierPainting()->isVisible());
    EXPECT_EQ(canvasAt({445.0f, 600.0f}).a, 0);
    EXPECT_TRUE(screen_->patternSprite()->isVisible()) << "patterns stay";
    EXPECT_EQ(screen_->diamondCount(), 1) << "diamonds stay";
    EXPECT_FALSE(sameColor(shownAt({445.0f, 420.0f}), kBrushStart));

    openTab(Phase2::kColors);
    stroke({{350.0f, 600.0f}, {540.0f, 600.0f}});
    choose(Phase2::kColors, 31);
    EXPECT_EQ(canvasAt({445.0f, 600.0f}).a, 0) << "the colour tab's own clear";
}

TEST_F(Phase2Test, HomeAndTheBackKeyLeaveWithoutSaving) {
    std::filesystem::create_directories(writable());
    { std::ofstream(paintingPath()) << "old"; }
    // Both ways out run against the same planted file, so the second pass also proves that the
    // first left it untouched. "old" at the end rules out overwriting as well as removal.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "home button");
        restartDirector();
        enter();
        stroke({{350.0f, 535.0f}, {540.0f, 535.0f}});
        if (byKey) {
            pressBack();
        } else {
            tap({650.0f, 850.0f});
        }
        director().mainLoopStep();
        EXPECT_NE(runningLayer<HomeScreen>(), nullptr);
        EXPECT_FALSE(nail_painted[kPaintFinger]);
        EXPECT_EQ(fileText(paintingPath()), "old");
    }
}

// ---- Bad input ---------------------------------------------------------------------------------

TEST_F(Phase2Test, ADamagedEarlierPictureIsLoggedAndCountsAsNone) {
    std::filesystem::create_directories(writable());
    { std::ofstream(paintingPath()) << "not a picture"; }
    // With the flag set and a file present, set-up takes the finger for painted and tries to read
    // the picture. The failure has to end in the same state as a finger never painted, with a
    // warning as the only trace.
    nail_painted[kPaintFinger] = true;
    enter();
    EXPECT_FALSE(ZukImage::hasPicture(screen_->canvasPicture()));
    EXPECT_FALSE(screen_->earlierPainting()->isVisible());
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "Phase2", {"cannot be read"}));
}

// A full disk: the painting cannot be written. The first screen shows it all the same, from
// memory; the old file goes, so that no later visit shows an older painting as this one.
TEST_F(Phase2Test, APhotographThatCannotBeWrittenIsShownFromMemoryAndRemovesTheOldFile) {
    std::filesystem::create_directories(writable());
    { std::ofstream(paintingPath()) << "old"; }
    // The temporary the photograph is written to first cannot be made.
    std::filesystem::create_directories(paintingPath() + ".tmp-" + std::to_string(getpid()) +
                                        "/blocked");
    enter();
    choose(Phase2::kColors, 7);  // (231, 2, 2)
    stroke({{350.0f, 535.0f}, {540.0f, 535.0f}});
    tap({650.0f, 750.0f});
    director().mainLoopStep();
    Phase1* first = runningLayer<Phase1>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(nail_painted[kPaintFinger]);
    petal::Sprite* nail = first->paintedNail(kPaintFinger);
    EXPECT_TRUE(nail->isVisible());
    EXPECT_TRUE(sameColor(pixelAt(drawnAlone(nail), nail->position()), {231, 2, 2, 255}));

    // Until the pending write has been waited for, its failure may not have happened yet. The old
    // file and the log are therefore checked only after this, whereas the first screen above had
    // to show the painting without waiting.
    petal::FileUtils::shared().finishWrites();
    EXPECT_FALSE(std::filesystem::exists(paintingPath()));
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "ScreenPhotograph",
                         {"Nail_Painted", "not saved", "earlier one is removed"}));
}

}  // namespace
}  // namespace game::test
