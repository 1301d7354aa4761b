/*
 * Runs the helpers shared by the screens on a small screen and pop-up and checks scaling, placing,
 * tag dispatch, clicks, sounds and the life of a pop-up. The test screen passes calls on to the
 * kit and records the senders and handlers that come back, so a test acts through it and then
 * reads its lists. The fixture writes the pictures and sets the design size, which has to be set
 * before anything is placed, because the scale factors come from it. The pop-up is reached through
 * one file-wide pointer, which both the kit's removal and the pop-up's own destructor set back to
 * null.
 */
#include "game/game_test_support.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukLayout.h"
#include "helpers/ZukPopup.h"
#include "helpers/ZukScreen.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukTagDispatch.h"
#include "helpers/ZukWindow.h"
#include "petal/menu.h"
#include "petal/sprite.h"

namespace game::test {
namespace {

// A screen of the kit that records what its buttons and tag table did.
class KitScreen : public ZukScreen<KitScreen> {
  public:
    bool init() override { return beginScreen({.keypad = true, .touches = true}); }
    void tapped(petal::Ref* sender) { senders.push_back(sender); }
    void dispatch(petal::Ref* sender) {
        static constexpr ZukTagAction<KitScreen> kActions[] = {
            {7, 7, &KitScreen::seven},
            {0, 3, &KitScreen::low},
            {0, 9, &KitScreen::wide},  // 0..3 and 7 are taken by the rows above
        };
        // The result says whether a row took the tag, so a test can tell an unmatched tag from a
        // handler that ran.
        dispatched = ZukDispatchByTag(this, sender, kActions);
    }
    void seven(int tag) { ran.push_back("seven " + std::to_string(tag)); }
    void low(int tag) { ran.push_back("low " + std::to_string(tag)); }
    void wide(int tag) { ran.push_back("wide " + std::to_string(tag)); }

    const ZukWindow& factors() const { return window(); }
    // Passes the kit's own placing on to the tests, which use it from outside the class.
    petal::Sprite* place(const ZukSpriteSpec& layout) { return placeSprite(layout); }
    ZukPlacedButton button(const ZukButtonSpec& layout) {
        return placeButton(layout, &KitScreen::tapped);
    }

    // These pointers are kept only to be compared; they do not keep the senders alive.
    std::vector<petal::Ref*> senders;
    std::vector<std::string> ran;
    bool dispatched = false;
};

// A pop-up of the kit, kept in `gKitPopup` by whoever opens it.
class KitPopup;
KitPopup* gKitPopup = nullptr;

class KitPopup : public ZukPopup<KitPopup> {
  public:
    // A place far outside any design size used here. The kit moves a closed pop-up to this
    // constant of the class, so the odd numbers show that the class's own value was used.
    static constexpr petal::Vec2 kClosedPosition{123456.0f, 654321.0f};
    bool init() override { return beginScreen({}); }
    void close() { moveOutOfWindow(); }

  protected:
    // Clears the pointer when the pop-up is destroyed by some other way than the kit's removal, so
    // that it never names a freed object.
    ~KitPopup() override { forgetIn(gKitPopup); }
};

class ScreenKitTest : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        writeAssetPicture("Kit.png", 100, 60);
        // A size different from Kit.png, so that a test can tell by the size which picture a
        // button shows when pressed.
        writeAssetPicture("Kit_pressed.png", 110, 66);
        writeAssetPicture("Kit_3.png", 30, 30);
        useDesignSize({768.0f, 1024.0f});
    }
    void TearDown() override {
        // Cleared before the director goes down, so that a test that stopped early leaves no
        // pointer for the next one.
        gKitPopup = nullptr;
        DirectorTest::TearDown();
    }
    void useDesignSize(petal::Size size) {
        // ExactFit stretches each axis by itself, so the window has exactly the size given,
        // whatever its shape.
        director().view().setDesignResolutionSize(size, petal::ResolutionPolicy::ExactFit);
    }
    KitScreen* runKitScreen() {
        petal::Scene* scene = KitScreen::scene();
        if (!director().runWithScene(scene)) {
            return nullptr;
        }
        // Null means that the scene did not start, or that it holds something other than one
        // KitScreen; callers assert on it before going on.
        return scene->childCount() == 1 ? dynamic_cast<KitScreen*>(scene->children()[0]) : nullptr;
    }
};

TEST_F(ScreenKitTest, WindowFactorsFollowTheWindowAxisByAxis) {
    struct Case {
        petal::Size size;
        float sx, sy, s;
    };
    const Case cases[] = {
        {{768.0f, 1024.0f}, 1.0f, 1.0f, 1.0f},
        {{1536.0f, 1024.0f}, 2.0f, 1.0f, 1.5f},
        {{768.0f, 512.0f}, 1.0f, 0.5f, 0.75f},
        {{384.0f, 2048.0f}, 0.5f, 2.0f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height);
        // The factors are measured against 768 by 1024, and s is the mean of the two: 1536 by 1024
        // gives 2 and 1, so 1.5, and 384 by 2048 gives 0.5 and 2, so 1.25.
        const ZukWindow window = ZukWindow::ofSize(c.size);
        EXPECT_EQ(window.size, c.size);
        EXPECT_FLOAT_EQ(window.sx, c.sx);
        EXPECT_FLOAT_EQ(window.sy, c.sy);
        EXPECT_FLOAT_EQ(window.s, c.s);

        useDesignSize(c.size);
        const ZukWindow current = ZukWindow::current();
        EXPECT_EQ(current.size, c.size);
        EXPECT_FLOAT_EQ(current.s, c.s);
    }
}

TEST_F(ScreenKitTest, EachScaleKindFollowsItsFactor) {
    struct Case {
        const char* what;
        ZukScale scale;
        float scaleX, scaleY;
    };
    // sx 2, sy 0.5, s 1.25; the node starts at (3, 3) so what a kind leaves alone shows.
    const ZukWindow window = ZukWindow::ofSize({1536.0f, 512.0f});
    // A spec's own factors multiply the window's: 0.9 * 2 = 1.8 across, 0.8 * 0.5 = 0.4 upright,
    // 1.13 * 0.5 = 0.565 and 0.6 * 1.25 = 0.75. The kinds that leave an axis alone keep its 3.
    const Case cases[] = {
        {"keep", {}, 3.0f, 3.0f},
        {"stretch", ZukStretch(), 2.0f, 0.5f},
        {"stretch by factors", ZukStretch(0.9f, 0.8f), 1.8f, 0.4f},
        {"stretch upright only", ZukStretchY(1.13f), 3.0f, 0.565f},
        {"uniform", ZukUniform(), 1.25f, 1.25f},
        {"uniform by a factor", ZukUniform(0.6f), 0.75f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        petal::Sprite* sprite = petal::Sprite::create();
        sprite->setScale(3.0f);
        ZukApplyScale(sprite, c.scale, window);
        EXPECT_FLOAT_EQ(sprite->scaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(sprite->scaleY(), c.scaleY);
    }
}

TEST_F(ScreenKitTest, SpritesAndButtonsArePlacedAsTheirTableSays) {
    useDesignSize({1536.0f, 1024.0f});  // sx 2, sy 1, s 1.5
    KitScreen* screen = runKitScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->factors().sx, 2.0f);
    EXPECT_TRUE(screen->isKeypadEnabled());
    EXPECT_TRUE(screen->isTouchEnabled());

    constexpr ZukSpriteSpec kBack{"Kit.png", {100.0f, 200.0f}, ZukStretch(), 4, 41};
    constexpr ZukSpriteSpec kFront{"Kit_%d.png", {300.0f, 400.0f}};
    petal::Sprite* back = screen->place(kBack);
    // Kept in a named string because withFile is given only a pointer to its characters, which
    // must stay valid until the sprite is placed.
    const std::string numbered = ZukNumberedFile(kFront.file, 3);
    EXPECT_EQ(numbered, "Kit_3.png");
    petal::Sprite* front = screen->place(kFront.withFile(numbered.c_str()));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(back->parent(), screen);
    // Positions are taken as written and not multiplied by the window's factors, although sx is 2
    // here.
    EXPECT_EQ(back->position(), (petal::Vec2{100.0f, 200.0f}));
    EXPECT_EQ(back->zOrder(), 4);
    EXPECT_EQ(back->tag(), 41);
    EXPECT_FLOAT_EQ(back->scaleX(), 2.0f);
    EXPECT_EQ(front->contentSize(), (petal::Size{30.0f, 30.0f}));
    EXPECT_EQ(front->zOrder(), 0);
    EXPECT_FLOAT_EQ(front->scaleX(), 1.0f) << "no scale kind: the picture's own size";

    struct Case {
        const char* what;
        ZukButtonSpec layout;
        bool hasSelected;
        petal::Size selectedSize;
    };
    // The second name has three meanings: a file is the pressed picture, nullptr repeats the
    // normal picture, and an empty name leaves the button without a pressed picture.
    const Case cases[] = {
        {"both pictures",
         {"Kit.png", "Kit_pressed.png", {50.0f, 60.0f}, ZukUniform(), 10, 5},
         true,
         {110.0f, 66.0f}},
        {"selected is normal",
         {"Kit.png", nullptr, {70.0f, 80.0f}, ZukStretch(1.0f, 0.8f)},
         true,
         {100.0f, 60.0f}},
        {"no selected picture", {"Kit.png", "", {90.0f, 95.0f}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ZukPlacedButton placed = screen->button(c.layout);
        ASSERT_NE(placed.item, nullptr);
        ASSERT_NE(placed.menu, nullptr);
        EXPECT_EQ(placed.menu->parent(), screen);
        EXPECT_EQ(placed.menu->position(), c.layout.position);
        EXPECT_EQ(placed.menu->zOrder(), c.layout.z);
        // The menu carries the position and holds this item alone, while the item sits at the
        // menu's origin. Moving a button therefore means moving its menu.
        EXPECT_EQ(placed.menu->children(), std::vector<petal::Node*>{placed.item});
        EXPECT_EQ(placed.item->position(), (petal::Vec2{0.0f, 0.0f}));
        EXPECT_EQ(placed.item->tag(), c.layout.tag);
        ASSERT_EQ(placed.item->selectedImage() != nullptr, c.hasSelected);
        if (c.hasSelected) {
            EXPECT_EQ(placed.item->selectedImage()->contentSize(), c.selectedSize);
        }
        placed.item->activate();
        ASSERT_FALSE(screen->senders.empty());
        EXPECT_EQ(screen->senders.back(), placed.item);
    }
    const ZukPlacedButton uniform = screen->button(cases[0].layout);
    EXPECT_FLOAT_EQ(uniform.item->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(uniform.item->scaleY(), 1.5f);
    const ZukPlacedButton stretched = screen->button(cases[1].layout);
    EXPECT_FLOAT_EQ(stretched.item->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(stretched.item->scaleY(), 0.8f);
}

TEST_F(ScreenKitTest, NothingIsPlacedWithoutAParentOrAPicture) {
    KitScreen* screen = runKitScreen();
    ASSERT_NE(screen, nullptr);
    const size_t children = screen->childCount();
    const ZukWindow window = ZukWindow::current();
    EXPECT_EQ(ZukPlaceSprite(nullptr, {"Kit.png"}, window), nullptr);
    EXPECT_EQ(ZukPlaceSprite(screen, {}, window), nullptr);
    EXPECT_EQ(ZukPlaceNode(screen, nullptr, {}, window), nullptr);
    const ZukPlacedButton orphan = ZukPlaceButton(nullptr, {"Kit.png"}, {}, window);
    EXPECT_EQ(orphan.item, nullptr);
    EXPECT_EQ(orphan.menu, nullptr);
    EXPECT_EQ(ZukPlaceButton(screen, {}, {}, window).menu, nullptr);
    // None of the refused calls may leave a half-built node behind, so the count has to be the one
    // from before them.
    EXPECT_EQ(screen->childCount(), children);
    EXPECT_TRUE(log_.has("ZukLayout", "a parent and a node are needed"));
    EXPECT_TRUE(log_.has("ZukLayout", "no parent"));
}

TEST_F(ScreenKitTest, TagTablesRunTheFirstRangeHoldingTheTag) {
    KitScreen* screen = runKitScreen();
    ASSERT_NE(screen, nullptr);
    struct Case {
        int tag;
        std::vector<std::string> ran;
    };
    // Overlapping rows are settled by their order: 7 is also within 0 to 9, but its own row comes
    // first. Both ends of a range count, so 3 is low and 4 is wide, and 10 and -1 match no row.
    const Case cases[] = {
        {7, {"seven 7"}}, {0, {"low 0"}}, {3, {"low 3"}}, {4, {"wide 4"}},
        {9, {"wide 9"}},  {10, {}},       {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        screen->ran.clear();
        petal::Sprite* sender = petal::Sprite::create();
        sender->setTag(c.tag);
        screen->dispatch(sender);
        EXPECT_EQ(screen->ran, c.ran);
        EXPECT_EQ(screen->dispatched, !c.ran.empty());
    }
    screen->ran.clear();
    screen->dispatch(nullptr);
    EXPECT_TRUE(screen->ran.empty());
    EXPECT_FALSE(screen->dispatched);
}

TEST_F(ScreenKitTest, AClickStopsPlaysAndLocksAsItsSpecSays) {
    struct Case {
        const char* what;
        ZukClickSpec click;
        std::vector<std::string> sounds;
        bool enabledAfter;
    };
    const Case cases[] = {
        {"the usual click", kZukButtonClick, {"stopAllEffects", "playEffect Button.ogg"}, true},
        {"a click over what plays",
         {.sound = "Other.ogg", .stopsEffectsFirst = false},
         {"playEffect Other.ogg"},
         true},
        {"a click that locks",
         {.disablesButton = true},
         {"stopAllEffects", "playEffect Button.ogg"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio_.clearRecords();
        petal::MenuItem* item = petal::MenuItem::create();
        // The id returned is that of the sound just played, which is the last record even when a
        // stop comes before it.
        const unsigned id = ZukClick(c.click, item);
        EXPECT_EQ(describe(audio_.records()), c.sounds);
        EXPECT_NE(id, 0u);
        EXPECT_EQ(audio_.records().back().id, id);
        EXPECT_EQ(item->isEnabled(), c.enabledAfter);
    }
    // A sender that is not a menu item is left alone.
    audio_.clearRecords();
    ZukClick({.disablesButton = true}, petal::Sprite::create());
    EXPECT_EQ(describe(audio_.records()),
              (std::vector<std::string>{"stopAllEffects", "playEffect Button.ogg"}));
}

TEST_F(ScreenKitTest, AnEffectIsStoppedByTheIdItWasGiven) {
    const unsigned id = ZukSound::playEffect("Button.ogg");
    ASSERT_NE(id, 0u);
    audio_.clearRecords();
    ZukSound::stopEffect(0);
    EXPECT_TRUE(audio_.records().empty()) << "0 names no effect";
    ZukSound::stopEffect(id);
    ASSERT_EQ(audio_.records().size(), 1u);
    EXPECT_EQ(describe(audio_.records()), std::vector<std::string>{"stopEffect"});
    EXPECT_EQ(audio_.records()[0].id, id);
    EXPECT_EQ(ZukSound::playEffect(nullptr), 0u);
}

TEST_F(ScreenKitTest, PopupsOpenKeptCloseFarAwayAndAreRemovedOnlyFromTheirScreen) {
    KitScreen* screen = runKitScreen();
    ASSERT_NE(screen, nullptr);
    KitPopup* popup = ZukOpenPopup<KitPopup>(screen, 500, gKitPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(gKitPopup, popup);
    EXPECT_EQ(popup->parent(), screen);
    EXPECT_EQ(popup->zOrder(), 500);
    EXPECT_TRUE(popup->isKeypadEnabled());
    EXPECT_FALSE(popup->isTouchEnabled());

    popup->close();
    EXPECT_EQ(popup->position(), KitPopup::kClosedPosition);
    EXPECT_EQ(popup->parent(), screen) << "a closed pop-up stays on its screen";

    // A keeper naming a pop-up of another screen is not this screen's to remove.
    petal::Layer* other = petal::Layer::create();
    // The pop-up is a child of another screen, so the call must neither remove it nor clear the
    // pointer.
    ZukRemovePopup(other, gKitPopup);
    EXPECT_EQ(gKitPopup, popup);
    EXPECT_EQ(popup->parent(), screen);

    ZukRemovePopup(screen, gKitPopup);
    EXPECT_EQ(gKitPopup, nullptr);
    // Releases what the pool still holds, so that the first pop-up is gone before the same pointer
    // is used for the second.
    petal::AutoreleasePool::shared().drain();
    KitPopup* second = ZukOpenPopup<KitPopup>(screen, 1, gKitPopup);
    ASSERT_NE(second, nullptr);
    // Removes the child directly, past the kit, so only the destructor can clear the pointer. It
    // runs once the pool has let go of its reference, hence the drain before the check.
    screen->removeChild(second, true);
    petal::AutoreleasePool::shared().drain();
    EXPECT_EQ(gKitPopup, nullptr) << "a destroyed pop-up clears its keeper";
}

}  // namespace
}  // namespace game::test
