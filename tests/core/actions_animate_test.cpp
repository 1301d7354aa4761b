// Frame animation: which frame shows when, restoring the original frame, reverse, refusals.
#include <cmath>
#include <vector>

#include "core/actions_test_fixture.h"
#include "petal/actions_compound.h"
#include "petal/animation.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"
#include "support/log_capture.h"

namespace petal::test {
namespace {

class AnimateTest : public ActionTest {
  protected:
    void SetUp() override {
        ActionTest::SetUp();
        texture_.reset(Texture::createEmpty());
        // Frames are told apart by their rectangles; the texture need not hold pixels.
        for (int i = 0; i < 4; ++i) {
            frames_.emplace_back(SpriteFrame::create(texture_.get(), frameRect(i)));
        }
        // The original also differs in size, 40 by 40 against 10 by 12, so the content size shows
        // whether it was really restored.
        original_.reset(SpriteFrame::create(texture_.get(), {{0.0f, 500.0f}, {40.0f, 40.0f}}));
        sprite_ = keepRunning(Sprite::createWithSpriteFrame(original_.get()));
    }

    // Frame i starts at x = 10 * i, so frame 2 covers x from 20 to 30, and no two frames share a
    // rectangle.
    static Rect frameRect(int i) { return {{10.0f * static_cast<float>(i), 0.0f}, {10.0f, 12.0f}}; }

    // Uses the first count frames in order; count must not exceed the four made in the set-up, as
    // the index is not checked.
    Animation* animation(int count, float delay, bool restore) {
        Animation* a = Animation::create(delay);
        for (int i = 0; i < count; ++i) {
            a->addFrame(frames_[static_cast<size_t>(i)].get());
        }
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    /// Index of the frame the sprite shows: 0..3, -1 for the original, -2 for anything else.
    int shownFrame() const {
        if (sprite_->isFrameDisplayed(original_.get())) {
            return -1;
        }
        for (size_t i = 0; i < frames_.size(); ++i) {
            if (sprite_->isFrameDisplayed(frames_[i].get())) {
                return static_cast<int>(i);
            }
        }
        // A separate value for an unknown frame makes a wrong rectangle fail visibly instead of
        // passing for the original.
        return -2;
    }

    RefPtr<Texture> texture_;
    std::vector<RefPtr<SpriteFrame>> frames_;
    RefPtr<SpriteFrame> original_;
    Sprite* sprite_ = nullptr;
};

// The countdown: four frames of 1.2 s (72 frames at 60 per second), the last one kept.
TEST_F(AnimateTest, EachFrameShowsDuringItsOwnSlot) {
    Animate* animate = Animate::create(animation(4, 1.2f, false));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->duration(), 4.8f);
    sprite_->runAction(animate);
    EXPECT_EQ(shownFrame(), -1) << "nothing changes before the first step";
    // Each pair of checkpoints sits on both sides of a change: 1.2 s is 72 steps, so step 71 still
    // shows frame 0 and step 72 shows frame 1. The run ends at step 288, and step 400 checks that
    // the last frame stays.
    const struct {
        int frame;  // frames run so far
        int shown;
    } checkpoints[] = {{1, 0},   {71, 0},  {72, 1},  {143, 1}, {144, 2},
                       {215, 2}, {216, 3}, {287, 3}, {288, 3}, {400, 3}};
    int run = 0;
    for (const auto& checkpoint : checkpoints) {
        // Checkpoints count from the start, so only the difference is run.
        runFrames(checkpoint.frame - run);
        run = checkpoint.frame;
        EXPECT_EQ(shownFrame(), checkpoint.shown) << "after " << run << " frames";
    }
    EXPECT_EQ(sprite_->numberOfRunningActions(), 0u);
    EXPECT_EQ(sprite_->contentSize(), (Size{10.0f, 12.0f})) << "the sprite takes the frame's size";
}

// The home screen's lights: three frames of 0.3 s, for ever, back to the original each cycle.
TEST_F(AnimateTest, RestoringAnimationReturnsToTheOriginalAfterEachCycle) {
    sprite_->runAction(RepeatForever::create(Animate::create(animation(3, 0.3f, true))));
    std::vector<int> seen;
    for (int frame = 1; frame <= 54 * 3; ++frame) {
        runFrames(1);
        // Samples at steps 3, 9, 15 and so on, away from the changes at multiples of 18, so
        // rounding cannot affect them. Each frame is seen three times per cycle.
        if (frame % 6 == 3) {
            seen.push_back(shownFrame());
        }
        // The original is put back and replaced by frame 0 within one step, so it is never left
        // showing between cycles.
        if (frame % 54 == 0) {
            EXPECT_EQ(shownFrame(), 0) << "a cycle's end starts the next one in the same step";
        }
    }
    // Every 0.1 s, between frame changes, over three cycles of 0.9 s.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1, 1,
                                      1, 2, 2, 2, 0, 0, 0, 1, 1, 1, 2, 2, 2}));

    sprite_->stopAllActions();
    // Stopping leaves the current frame on the sprite, and the next run restores whatever it finds
    // at its start, so the original has to be put back by hand.
    sprite_->setDisplayFrame(original_.get());
    sprite_->runAction(Animate::create(animation(2, 0.25f, true)));
    // A frame lasts 15 steps here, so step 16 is inside the second one, and the 14 steps after it
    // complete the 30 of the whole run.
    runFrames(16);
    EXPECT_EQ(shownFrame(), 1);
    runFrames(14);
    EXPECT_EQ(shownFrame(), -1) << "a single run ends on the original frame";
    EXPECT_EQ(sprite_->contentSize(), (Size{40.0f, 40.0f}));
}

// Three float steps of 0.1 s add up to a hair less than the float 0.3: the step that lands on a
// frame's start must still show that frame.
TEST_F(AnimateTest, FrameChangesInTheStepThatLandsOnItsStart) {
    sprite_->runAction(Animate::create(animation(3, 0.3f, false)));
    std::vector<int> seen;
    for (int step = 1; step <= 9; ++step) {
        runFrames(1, 0.1f);
        seen.push_back(shownFrame());
    }
    // Steps 3 and 6 land on the starts of frames 1 and 2 and must already show them. Step 9 is the
    // end, where the last frame stays because nothing is restored.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 2}));
}

TEST_F(AnimateTest, StoppingEarlyKeepsTheFrameShown) {
    sprite_->runAction(Animate::create(animation(4, 0.1f, true)));
    // Step 12 starts frame 2, so step 13 stops in the middle of the run. Restoring belongs to the
    // end of a full run, so an early stop does not bring the original back even though it was
    // asked for.
    runFrames(13);
    EXPECT_EQ(shownFrame(), 2);
    sprite_->stopAllActions();
    runFrames(30);
    EXPECT_EQ(shownFrame(), 2);
}

TEST_F(AnimateTest, ReverseShowsTheFramesBackwards) {
    Animate* back = Animate::create(animation(3, 0.1f, false))->reverse();
    ASSERT_NE(back, nullptr);
    sprite_->runAction(back);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        // Looks at steps 1, 7 and 13, each one step after a slot begins.
        runFrames(i == 0 ? 1 : 6);
        seen.push_back(shownFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
}

TEST_F(AnimateTest, AnimateCopiesTheFramesItIsMadeWith) {
    Animation* source = animation(2, 0.1f, false);
    Animate* animate = Animate::create(source);
    // Added after the Animate was made, so it must not show up: the run still ends on frame 1
    // after 12 steps.
    source->addFrame(frames_[3].get());
    EXPECT_EQ(animate->frameCount(), 2u);
    sprite_->runAction(animate);
    runFrames(20);
    EXPECT_EQ(shownFrame(), 1);
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteItOnlyWaits) {
    LogCapture log;
    node_->runAction(Animate::create(animation(2, 0.1f, true)));
    // Two frames of 0.1 s take 12 steps. The action keeps its full length on a plain node, so
    // anything sequenced after it would keep its timing.
    runFrames(11);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    EXPECT_TRUE(log.has("petal.actions", "not a sprite"));
}

TEST_F(AnimateTest, RestoresASpriteThatHadNoTexture) {
    Sprite* empty = keepRunning(Sprite::create());
    empty->runAction(Animate::create(animation(2, 0.1f, true)));
    runFrames(6);
    EXPECT_EQ(empty->texture(), texture_.get());
    runFrames(6);
    // Having no texture is a state to return to as well, along with the empty size.
    EXPECT_EQ(empty->texture(), nullptr);
    EXPECT_EQ(empty->contentSize(), (Size{0.0f, 0.0f}));
}

TEST_F(AnimateTest, BadAnimationsAreRefused) {
    LogCapture log;
    EXPECT_EQ(Animation::create(0.0f), nullptr);
    EXPECT_EQ(Animation::create(std::nanf("")), nullptr);
    EXPECT_EQ(Animation::createWithFrames({frames_[0].get(), nullptr}, 0.1f), nullptr);
    Animation* empty = Animation::create(0.1f);
    EXPECT_FALSE(empty->addFrame(nullptr));
    EXPECT_EQ(empty->frameCount(), 0u);
    EXPECT_EQ(Animate::create(empty), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // One line for each refusal: the zero and NaN delays, the list with a null frame, the null
    // frame added, the animation without frames and the null animation.
    EXPECT_EQ(log.count("petal.actions"), 6u);
    // Cleared so that the check for the missing file below cannot be met by the earlier messages.
    log.clear();
    Animation* fromFiles = Animation::create(0.1f);
    fromFiles->addFrameWithFile("no-such-picture-for-animation.png");
    ASSERT_EQ(fromFiles->frameCount(), 1u) << "a missing file still takes its place";
    ASSERT_NE(fromFiles->frames()[0]->texture(), nullptr);
    EXPECT_TRUE(TextureCache::shared().isStandIn(fromFiles->frames()[0]->texture()));
    EXPECT_FALSE(log.lines().empty()) << "the texture cache reports the missing file";
    Animation* two = Animation::createWithFrames({frames_[0].get(), frames_[1].get()}, 0.2f);
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two->duration(), 0.4f);
}

}  // namespace
}  // namespace petal::test
