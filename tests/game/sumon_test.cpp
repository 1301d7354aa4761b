// Sum On through the real director and input: box taps, targets, clearing, the fresh pit, the
// physics (boxes upright, falling boxes tappable) and the clock while paused.
#include <cmath>

#include "game/minigame_test_support.h"
#include "minigames/AddBox.h"
#include "minigames/MiniGameState.h"
#include "minigames/PhysicsWorld.h"
#include "minigames/SumOn_Playarea.h"
#include "petal/label_bmfont.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

class SumOnTest : public MiniGameTest {
  protected:
    void TearDown() override {
        SumOn_Playarea::setNextPit(std::nullopt);
        MiniGameTest::TearDown();
    }
    /// Sum On alone in a scene, help picture dismissed by a tap, pit built from `recipe`.
    void startSumOn(std::optional<SumOnPitRecipe> recipe = std::nullopt) {
        petal::SettingsStore::shared().setBool(StoredKey::kSumOnHelp, true);
        SumOn_Playarea::setNextPit(std::move(recipe));
        start(SumOn_Playarea::scene());
        game_ = runningLayer<SumOn_Playarea>();
        ASSERT_NE(game_, nullptr);
        director().mainLoopStep();
        tap(kAnywhere);  // the help picture
        forgetCalls();
    }
    /// Where box `index` is now (design units; the layer fills the window).
    petal::Vec2 boxAt(int index) const {
        return game_->boxes()[static_cast<size_t>(index)]->position();
    }
    void tapBox(int index) { tap(boxAt(index)); }

    SumOn_Playarea* game_ = nullptr;
};

TEST_F(SumOnTest, BoxesFallOntoTheFloorAndStayUpright) {
    startSumOn();
    const float startY = boxAt(0).y;
    runFor(10.0);
    EXPECT_LT(boxAt(0).y, startY - 50.0f);
    for (AddBox* box : game_->boxes()) {
        ASSERT_NE(box->getBody(), nullptr);
        EXPECT_NEAR(PhysicsWorld::rotationOf(box->getBody()), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(PhysicsWorld::massOf(box->getBody()), 1.0f);
        EXPECT_GT(box->position().y, 150.0f);  // on or above the floor, never through it
    }
}

}  // namespace
}  // namespace game::test
