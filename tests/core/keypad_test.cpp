// The back key: every enabled layer of the running scene hears it, in registration order; layers
// of a suspended scene and layers without the keypad do not.
#include <gtest/gtest.h>

#include "core/runtime_fixture.h"
#include "petal/keypad_dispatcher.h"

namespace petal::test {
namespace {

class KeypadTest : public RuntimeTest {
  protected:
    // The keypad is switched on before the layer is in a running scene; the layer starts to hear
    // keys once its scene runs.
    RecordingLayer* layer(const char* name, bool keypad) {
        RecordingLayer* l = RecordingLayer::create(&log_, name);
        l->setKeypadEnabled(keypad);
        return l;
    }
    // A queued key is delivered by the next frame, so the step is needed before the log can be
    // checked.
    void back() {
        director().queueKeyBack();
        director().mainLoopStep();
    }
    EventLog log_;
};

TEST_F(KeypadTest, BackKeyReachesEveryEnabledLayerOfTheRunningSceneOnly) {
    RecordingLayer* screen = layer("screen", true);
    screen->addChild(layer("silent", false));
    screen->addChild(layer("nested", true));
    runSceneWith(screen);
    screen->addChild(layer("popup", true), 500);  // opened later: registered last
    back();
    EXPECT_EQ(log_, (EventLog{"screen:back", "nested:back", "popup:back"}));

    log_.clear();
    Scene* game = Scene::create();
    game->addChild(layer("game", true));
    director().pushScene(game);
    director().mainLoopStep();
    back();
    EXPECT_EQ(log_, EventLog{"game:back"});

    log_.clear();
    director().popScene();
    director().mainLoopStep();
    back();
    // Coming back from suspension keeps the order: the screen before its children, and those in
    // the order they were added.
    EXPECT_EQ(log_, (EventLog{"screen:back", "nested:back", "popup:back"}));
}

TEST_F(KeypadTest, PopUpClosedByTheScreenStillHearsTheKeyThatClosedIt) {
    RecordingLayer* screen = layer("screen", true);
    runSceneWith(screen);
    bool popupGone = false;
    // Notes the key itself, because it needs the `Watched` flag that tells when it is released.
    struct PopUp : Watched<Layer> {
        PopUp(bool* gone, EventLog* log) : Watched<Layer>(gone), log_(log) {}
        void keyBackClicked() override { log_->push_back("popup:back"); }
        EventLog* log_;
    };
    PopUp* popup = createNode<PopUp>(&popupGone, &log_);
    popup->setKeypadEnabled(true);
    screen->addChild(popup, 500);
    screen->hook = [&](const std::string& event) {
        // The null check keeps the second key from removing the pop-up again through a dead
        // pointer.
        if (event == "back" && popup != nullptr) {
            // Removes the pop-up while the key is being delivered, before its own turn. The
            // delivery has to keep it alive until then, or the call would reach a destroyed layer.
            screen->removeChild(popup, true);
            popup = nullptr;
        }
    };
    back();
    EXPECT_EQ(log_, (EventLog{"screen:back", "popup:back"}));
    EXPECT_TRUE(popupGone);  // released once the key was delivered
    log_.clear();
    back();
    EXPECT_EQ(log_, EventLog{"screen:back"});
}

TEST_F(KeypadTest, EnablingFollowsTheRunningState) {
    RecordingLayer* screen = layer("screen", false);
    runSceneWith(screen);
    back();
    EXPECT_TRUE(log_.empty());
    screen->setKeypadEnabled(true);
    back();
    EXPECT_EQ(log_, EventLog{"screen:back"});
    screen->setKeypadEnabled(false);
    back();
    // Still the one entry from before: the last key added none.
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(KeypadDispatcher::shared().delegateCount(), 0u);
}

TEST_F(KeypadTest, LayerAddedByAHandlerHearsTheNextKey) {
    RecordingLayer* screen = layer("screen", true);
    runSceneWith(screen);
    screen->hook = [&](const std::string&) {
        // Adds one layer in total; without the check the second key would add another.
        if (screen->childCount() == 0) {
            screen->addChild(layer("late", true));
        }
    };
    back();
    // A key goes to the layers registered when its delivery began, so "late" misses this one.
    EXPECT_EQ(log_, EventLog{"screen:back"});
    back();
    EXPECT_EQ(log_, (EventLog{"screen:back", "screen:back", "late:back"}));
}

}  // namespace
}  // namespace petal::test
