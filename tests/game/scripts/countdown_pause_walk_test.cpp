// The bicycle's pause button during and after the countdown, through the real `nailart
// --headless` program (countdown_pause.txt): presses during the countdown leave no panel behind,
// and after it the panel opens and its close and quit buttons answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/scripts/tagged_walk.h"

namespace runner::test {
namespace {

const std::string kPanelSound = R"("op":"playEffect","file":"pop up_2.ogg")";
const std::string kButtonSound = R"("op":"playEffect","file":"Button_Sound_5.ogg")";

struct CountdownPauseScript {
    static constexpr const char* kPath = COUNTDOWN_PAUSE_SCRIPT;
};
using CountdownPauseWalkTest = TaggedWalkSuite<CountdownPauseScript>;

TEST_F(CountdownPauseWalkTest, ThePauseWaitsForPlayAndThenItsPanelAnswers) {
    // Every expect held: quit left the ride for the chooser.
    ASSERT_EQ(walk_->result().status, 0) << walk_->result().printed();
    for (const char* tag : {"early-top", "early-middle"}) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(walk_->eventsOf(tag, {R"("ev":"audio")"}).empty());
    }
    for (const char* tag : {"pause", "pause-again"}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(walk_->eventsOf(tag, {kButtonSound}).size(), 1u);
        EXPECT_EQ(walk_->eventsOf(tag, {kPanelSound}).size(), 1u);
    }
    EXPECT_EQ(walk_->eventsOf("close", {kButtonSound}).size(), 1u);
    EXPECT_EQ(walk_->eventsOf("quit", {R"("method":"showInterstitialAd")"}).size(), 1u);
    EXPECT_GE(walk_->positionIn("quit", {R"("ev":"scene","class":"HomeScreen")"}), 0);
    for (const char* shot : {"countdown-pause.png", "bicycle-pause.png"}) {
        EXPECT_TRUE(std::filesystem::exists(walk_->shot(shot))) << shot;
    }
}

}  // namespace
}  // namespace runner::test
