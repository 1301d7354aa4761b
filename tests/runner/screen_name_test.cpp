// Screen names from the game's screen list, and which layers count as shown in the window.
#include <gtest/gtest.h>

#include "app/ScreenList.h"
#include "common/screen_name.h"
#include "petal/autorelease_pool.h"
#include "petal/director.h"
#include "petal/file_utils.h"
#include "petal/layer.h"
#include "petal/scene.h"
#include "runner/runner_test_support.h"
#include "screens/SplashActivity.h"

namespace runner {
namespace {

// Gives each test a director reset to its starting state, the test asset pack, an empty writable
// directory and a 768x1024 window. The director, file utilities and autorelease pool are shared by
// the whole process, so what one test leaves in them would reach the next.
class ScreenNameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without its
        // assets.
        ASSERT_TRUE(petal::FileUtils::shared().setAssetRoot(test::kAssets));
        ASSERT_TRUE(petal::FileUtils::shared().setWritableDirectory(scratch_ / "data"));
        petal::Director::shared().reset();
        // The positions in the cases below are chosen against this size.
        ASSERT_TRUE(petal::Director::shared().view().setFrameSize({768.0f, 1024.0f}));
    }
    void TearDown() override {
        petal::Director::shared().reset();
        // The tests never release the nodes they create, so the pool is emptied here, after the
        // director has been reset.
        petal::AutoreleasePool::shared().drain();
    }

    test::ScratchDir scratch_;
    // Holds the log lines written during a test; the screen list test counts its warnings from
    // them.
    petal::test::LogCapture log_;
};

// A window-sized layer under a parent, changed by one setting at a time: each case says
// whether the layer is still seen.
TEST_F(ScreenNameTest, ShownMeansVisibleUnsquashedAndInsideTheWindow) {
    const struct {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so a case can touch
        // only the two nodes handed to it.
        void (*change)(petal::Node& parent, petal::Node& layer);
        bool shown;
    } cases[] = {
        {"as built", [](petal::Node&, petal::Node&) {}, true},
        {"closed far away",
         [](petal::Node&, petal::Node& l) {
             l.setPosition({564654592.0f, 56456456.0f});
         },
         false},
        {"moved just past the right edge",
         [](petal::Node&, petal::Node& l) {
             // The window covers x from 0 to 768, so a left edge at 769 leaves nothing inside.
             l.setPosition({769.0f, 0.0f});
         },
         false},
        {"moved below the window",
         [](petal::Node&, petal::Node& l) {
             // The layer is 1024 high and y grows upwards, so its top edge ends up at -1025 + 1024
             // = -1, just under the window.
             l.setPosition({0, -1025});
         },
         false},
        {"mostly out, a corner left in",
         [](petal::Node&, petal::Node& l) {
             // The layer now covers x -700..68 and y 1000..2024, so a piece of 68 by 24 is left in
             // the window's corner, and that is enough to count.
             l.setPosition({-700.0f, 1000.0f});
         },
         true},
        {"its parent moved away",
         [](petal::Node& p, petal::Node&) {
             p.setPosition({445454.0f, 44444.0f});
         },
         false},
        {"hidden", [](petal::Node&, petal::Node& l) { l.setVisible(false); }, false},
        {"its parent hidden", [](petal::Node& p, petal::Node&) { p.setVisible(false); }, false},
        {"scaled to 0", [](petal::Node&, petal::Node& l) { l.setScale(0.0f); }, false},
        {"flattened in x", [](petal::Node&, petal::Node& l) { l.setScaleX(0.0f); }, false},
        {"its parent flattened in y", [](petal::Node& p, petal::Node&) { p.setScaleY(0.0f); },
         false},
        {"squeezed by a banner", [](petal::Node& p, petal::Node&) { p.setScaleY(0.9f); }, true},
        {"shrunk and mirrored", [](petal::Node&, petal::Node& l) { l.setScale(-0.01f); }, true},
        {"no size, on the window",
         [](petal::Node&, petal::Node& l) {
             // A layer without a size is judged by its position alone: (10, 10) is on the window,
             // while (-10, 10) in the next case is not.
             l.setContentSize({0.0f, 0.0f});
             l.setPosition({10.0f, 10.0f});
         },
         true},
        {"no size, off the window",
         [](petal::Node&, petal::Node& l) {
             l.setContentSize({0.0f, 0.0f});
             l.setPosition({-10.0f, 10.0f});
         },
         false},
    };
    for (const auto& c : cases) {
        // Each case gets a new pair of nodes, so no change carries over to the next one.
        petal::Node* parent = petal::Node::create();
        petal::Layer* layer = petal::Layer::create();
        // Sized before the change runs, so that the cases without a size can override it.
        layer->setContentSize({768.0f, 1024.0f});
        parent->addChild(layer);
        c.change(*parent, *layer);
        EXPECT_EQ(isShownInWindow(*layer), c.shown) << c.what;
    }
}

// A scene is named by its first layer's entry in the list; an unlisted layer by a fixed name,
// warned about once per class; a scene without a layer by another fixed name.
TEST_F(ScreenNameTest, NamesComeFromTheScreenList) {
    EXPECT_EQ(screenNameOf(nullptr), "");

    petal::Scene* bare = petal::Scene::create();
    // A plain node is not a layer, so this scene has a child and still no layer to be named by.
    bare->addChild(petal::Node::create());
    EXPECT_EQ(screenNameOf(bare), kSceneWithoutLayerName);

    petal::Scene* unlisted = petal::Scene::create();
    unlisted->addChild(petal::Layer::create());
    EXPECT_EQ(screenNameOf(unlisted), kUnlistedLayerName);
    // Asked a second time on purpose: the count below must stay at 1.
    EXPECT_EQ(screenNameOf(unlisted), kUnlistedLayerName);
    size_t warnings = 0;
    for (const petal::LogLine& line : log_.lines()) {
        warnings += line.level == petal::LogLevel::Warning && line.tag == "nailart.screens" &&
                    line.text.find("not in the screen list") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1u) << "one warning per unlisted class";

    // Entries of other kinds are passed over, as only a Screen entry is expected to name the scene
    // it makes.
    for (const ScreenEntry& entry : gameScreens()) {
        if (entry.kind == ScreenKind::Screen) {
            EXPECT_EQ(screenNameOf(entry.makeScene()), entry.name);
        }
    }
}

// Only a shown layer of a listed class counts; the screen's own layer is one.
TEST_F(ScreenNameTest, ScreenShowsOnlyListedLayersThatCanBeSeen) {
    petal::Scene* scene = SplashActivity::scene();
    ASSERT_TRUE(petal::Director::shared().runWithScene(scene));
    ASSERT_FALSE(scene->children().empty());
    petal::Node* splash = scene->children().front();
    EXPECT_TRUE(screenShowsLayerNamed("SplashActivity"));
    EXPECT_FALSE(screenShowsLayerNamed("HomeScreen"));
    EXPECT_FALSE(screenShowsLayerNamed("LanguageSelection"));
    // The fixed name is an answer of screenNameOf, not a class in the list, so it never matches a
    // layer.
    EXPECT_FALSE(screenShowsLayerNamed(kUnlistedLayerName));
    EXPECT_FALSE(screenShowsLayerNamed("petal::Layer"));

    splash->setPosition({564654592.0f, 56456456.0f});
    EXPECT_FALSE(screenShowsLayerNamed("SplashActivity"));
    // Put back before the scene is hidden, so that each refusal has a single cause.
    splash->setPosition({0.0f, 0.0f});
    scene->setVisible(false);
    EXPECT_FALSE(screenShowsLayerNamed("SplashActivity"));
    scene->setVisible(true);
    // Nothing is remembered from the earlier answers: the layer counts again as soon as its scene
    // is visible.
    EXPECT_TRUE(screenShowsLayerNamed("SplashActivity"));
}

}  // namespace
}  // namespace runner
