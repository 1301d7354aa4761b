// The option panels on a bare layer with the real director's clock: places by kind and page,
// arrow states, instant and animated paging (including a press that interrupts a grow-back), and
// starting over at page 1 when a kind is reopened.
#include <string>
#include <vector>

#include "design/OptionPanels.h"
#include "game/game_test_support.h"
#include "helpers/ZukButton.h"
#include "helpers/ZukButtonImage.h"
#include "petal/layer.h"
#include "petal/menu.h"
#include "petal/sprite.h"

namespace game::test {
namespace {

// Sets the panels up on an otherwise empty layer with no handlers behind the arrows, so the tests
// turn pages by calling pageUp and pageDown on panels_ directly. A test opens a kind through open,
// lets time pass with runFor where a page turn is animated, and reads the outcome through shown as
// thumbnail numbers and heights.
class OptionPanelsTest : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        // The frame takes the design size, so x 768 is the right edge of the window, the limit
        // that shown tests against.
        ASSERT_TRUE(director().view().setFrameSize({768.0f, 1024.0f}));
        // The pictures are numbered from 1 within each kind and must be on disk before the sprites
        // that show them are created below. Their height of 40 leaves gaps between neighbouring
        // places, which the hit test at the end of the file relies on.
        for (int kind = 1; kind <= kPanelKinds; ++kind) {
            const PanelKindSpec& kindInfo = panelKindSpec(static_cast<PanelKind>(kind));
            for (int k = 1; k <= kindInfo.count; ++k) {
                char file[48];
                std::snprintf(file, sizeof file, kindInfo.pictureFormat, k);
                writeAssetPicture(file, 60, 40);
            }
        }
        for (const char* file :
             {"Scroll_panel.png", "Scroll_panel_UP.png", "Scroll_panel_DOWN.png"}) {
            writeAssetPicture(file, 200, 60);
        }
        petal::Scene* scene = petal::Scene::create();
        layer_ = petal::Layer::create();
        scene->addChild(layer_);
        ASSERT_TRUE(director().runWithScene(scene));

        PanelChrome chrome;
        chrome.frame = petal::Sprite::createWithFile("Scroll_panel.png");
        layer_->addChild(chrome.frame, 5);
        chrome.upItem =
            ZukButtonImage::imageAddWithHandler("Scroll_panel_UP.png", "Scroll_panel_UP.png", {});
        chrome.upMenu = ZukButton::btnAdd(chrome.upItem, layer_, 0.0f, 0.0f);
        chrome.downItem = ZukButtonImage::imageAddWithHandler("Scroll_panel_DOWN.png",
                                                              "Scroll_panel_DOWN.png", {});
        chrome.downMenu = ZukButton::btnAdd(chrome.downItem, layer_, 0.0f, 0.0f);
        // attach gives the panels their layer and arrows, so it has to come before the first
        // create.
        panels_.attach(layer_, chrome, 1.0f, 1.0f);
        for (int kind = 1; kind <= kPanelKinds; ++kind) {
            panels_.create(static_cast<PanelKind>(kind));
        }
    }

    // The thumbnails of `kind` that can be seen and hit: inside the window at a scale above 0,
    // as "k@y" texts.
    std::vector<std::string> shown(PanelKind kind) const {
        std::vector<std::string> texts;
        for (int k = 1; k <= panelKindSpec(kind).count; ++k) {
            const petal::Sprite* thumb = panels_.thumbnail(kind, k);
            // Both conditions are needed. A parked thumbnail can keep its scale, as nail 3 does
            // with 0.7, so its x gives it away, while a thumbnail that has been paged out by
            // animation ends at scale 0.
            if (thumb->position().x < 768.0f && thumb->scaleX() > 0.0f) {
                texts.push_back(std::to_string(k) + "@" +
                                std::to_string(static_cast<int>(thumb->position().y)));
            }
        }
        return texts;
    }
    void open(PanelKind kind) {
        // The kind about to open is parked too, so opening it a second time starts from the same
        // state as the first time.
        for (int other = 1; other <= kPanelKinds; ++other) {
            panels_.park(static_cast<PanelKind>(other));
        }
        panels_.placeFrame();
        panels_.open(kind);
    }

    petal::Layer* layer_ = nullptr;
    OptionPanels panels_;
};

using Shown = std::vector<std::string>;

TEST_F(OptionPanelsTest, EverythingIsParkedBeforeAKindOpens) {
    for (int kind = 1; kind <= kPanelKinds; ++kind) {
        EXPECT_TRUE(shown(static_cast<PanelKind>(kind)).empty());
    }
    EXPECT_EQ(panels_.thumbnail(PanelKind::Nail, 3)->rotation(), 50.0f);
    EXPECT_EQ(panels_.thumbnail(PanelKind::Nail, 3)->scaleX(), 0.7f);
    EXPECT_EQ(panels_.thumbnail(PanelKind::Ring, 1)->zOrder(), OptionPanels::kThumbnailZ);
}

// Rings and ready-made art page at once: every page in turn, and the arrows at the ends.
TEST_F(OptionPanelsTest, InstantPagingWalksEveryPage) {
    struct Case {
        PanelKind kind;
        int page;
        Shown want;
    };
    const Case cases[] = {
        {PanelKind::Ring, 1, {"1@819", "2@719", "3@619", "4@519", "5@419"}},
        {PanelKind::Ring, 5, {"21@819", "22@719", "23@619", "24@519", "25@419"}},
        {PanelKind::Ring, 8, {"36@819", "37@719", "38@619", "39@519"}},
        {PanelKind::ReadyNail, 1, {"1@819", "2@681", "3@563", "4@410"}},
        {PanelKind::ReadyNail, 3, {"9@819", "10@692", "11@563", "12@410"}},
        {PanelKind::ReadyNail, 4, {"13@839", "14@712", "15@563", "16@410"}},
    };
    // The panels are shared by the cases, so the count of presses is right only because open
    // starts again at page 1. Ring page 5 takes four ups and begins with ring (5 - 1) * 5 + 1 =
    // 21.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " page " + std::to_string(c.page));
        open(c.kind);
        for (int page = 1; page < c.page; ++page) {
            panels_.pageUp(c.kind);
        }
        EXPECT_EQ(shown(c.kind), c.want);
        EXPECT_EQ(c.kind == PanelKind::Ring ? panels_.ringPage() : panels_.readyNailPage(), c.page);
        // Down is dimmed on page 1 and up on the last page. With 39 rings at 5 a page, page 8 is
        // the last and holds the remaining four.
        EXPECT_EQ(panels_.isDownActive(), c.page > 1);
        EXPECT_EQ(panels_.isUpActive(), c.page < panelKindSpec(c.kind).pages);
    }
    open(PanelKind::Ring);
    panels_.pageUp(PanelKind::Ring);
    panels_.pageDown(PanelKind::Ring);
    EXPECT_EQ(shown(PanelKind::Ring), (Shown{"1@819", "2@719", "3@619", "4@519", "5@419"}));
    EXPECT_FALSE(panels_.isDownActive());
    // Page 1 is showing here, so a ring's home does not depend on the open page. Ring 39 is the
    // fourth of page 8 and shares the height of ring 4.
    EXPECT_EQ(panels_.ringHome(39), (petal::Vec2{127.0f, 519.0f}));
}

// Hands: 1-3, then 4 alone at the top place, then 1-3 again, each after its 0.6 s.
TEST_F(OptionPanelsTest, AnimatedPagingShrinksThenGrows) {
    open(PanelKind::Hand);
    EXPECT_EQ(shown(PanelKind::Hand), (Shown{"1@798", "2@620", "3@434"}));
    EXPECT_TRUE(panels_.isUpActive());
    EXPECT_FALSE(panels_.isDownActive());

    panels_.pageUp(PanelKind::Hand);
    EXPECT_FALSE(panels_.isUpActive());
    EXPECT_TRUE(panels_.isDownActive());
    runFor(0.3);
    EXPECT_TRUE(shown(PanelKind::Hand).empty()) << "page 1 shrunk, page 2 still waiting";
    // This makes 0.65 s since the press, just past the 0.3 s shrink and the 0.3 s growth.
    runFor(0.35);
    EXPECT_EQ(shown(PanelKind::Hand), (Shown{"4@798"}));
    EXPECT_FLOAT_EQ(panels_.thumbnail(PanelKind::Hand, 4)->scaleX(), 1.0f);

    panels_.pageDown(PanelKind::Hand);
    runFor(0.65);
    EXPECT_EQ(shown(PanelKind::Hand), (Shown{"1@798", "2@620", "3@434"}));
}

// Up while the first page grows back: the growth stops and the shrink starts from where it was.
TEST_F(OptionPanelsTest, UpDuringAGrowBackShrinksFromTheCurrentScale) {
    open(PanelKind::Nail);
    EXPECT_EQ(shown(PanelKind::Nail),
              (Shown{"1@868", "2@774", "3@671", "4@571", "5@487", "6@400"}));
    panels_.pageUp(PanelKind::Nail);
    runFor(0.65);
    EXPECT_EQ(shown(PanelKind::Nail),
              (Shown{"7@848", "8@754", "9@651", "10@551", "11@467", "12@380"}));
    panels_.pageDown(PanelKind::Nail);
    // The growth starts after a 0.3 s wait and lasts 0.3 s, so 0.45 s is 0.15 s into it.
    runFor(0.45);  // page 1 is half-way through its growth
    const float midGrowth = panels_.thumbnail(PanelKind::Nail, 1)->scaleX();
    EXPECT_GT(midGrowth, 0.0f);
    panels_.pageUp(PanelKind::Nail);
    director().mainLoopStep();
    // The factor leaves room for a slight rise in the first frame, but not for a jump back to full
    // size.
    EXPECT_LE(panels_.thumbnail(PanelKind::Nail, 1)->scaleX(), midGrowth * 1.2f);
    runFor(0.7);
    EXPECT_FLOAT_EQ(panels_.thumbnail(PanelKind::Nail, 1)->scaleX(), 0.0f);
    EXPECT_EQ(shown(PanelKind::Nail).size(), 6u);
}

TEST_F(OptionPanelsTest, ReopeningAKindStartsOverAtPageOne) {
    open(PanelKind::Ring);
    for (int i = 0; i < 4; ++i) {
        panels_.pageUp(PanelKind::Ring);
    }
    open(PanelKind::Hand);
    EXPECT_TRUE(shown(PanelKind::Ring).empty());
    open(PanelKind::Ring);
    EXPECT_EQ(panels_.ringPage(), 1);
    EXPECT_EQ(shown(PanelKind::Ring).front(), "1@819");
    EXPECT_TRUE(shown(PanelKind::Hand).empty());
}

TEST_F(OptionPanelsTest, HitsOnlyShownThumbnails) {
    open(PanelKind::Background);
    // Thumbnail 2 is centred at y 620 and reaches from 600 to 640. Thumbnail 1 at 798 ends at 778,
    // so y 700 falls in the gap and gives 0, the answer for no hit.
    EXPECT_EQ(panels_.hitThumbnail(PanelKind::Background, {125.0f, 620.0f}), 2);
    EXPECT_EQ(panels_.hitThumbnail(PanelKind::Background, {125.0f, 700.0f}), 0);
    panels_.pageUp(PanelKind::Background);
    runFor(0.65);
    // With three backgrounds a page, the second place now belongs to number 5.
    EXPECT_EQ(panels_.hitThumbnail(PanelKind::Background, {125.0f, 620.0f}), 5);
    // This is the place of ring 1 on an open ring page, but the ring kind has not been opened.
    EXPECT_EQ(panels_.hitThumbnail(PanelKind::Ring, {127.0f, 819.0f}), 0) << "parked";
}

}  // namespace
}  // namespace game::test
