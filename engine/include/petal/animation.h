// petal/animation.h - frame animation: a list of sprite frames shown one after another.
//
// An Animation is the data: frames, the seconds each frame shows, and whether the sprite goes
// back to the frame it showed before once the animation has ended. Animate is the action that
// plays it on a sprite: frame i shows during [i x delay, (i + 1) x delay), so an animation of n
// frames lasts n x delay seconds. At the end the sprite shows its original frame when the
// animation asks for it, otherwise the last frame. Wrapped in RepeatForever with the restore flag
// set, the sprite is back on its first picture after each cycle.
//
// An Animate takes a copy of the frame list when it is made; changing the Animation later does
// not change running or already made Animate actions. Stopping an Animate before its end leaves
// the frame it was showing.
//
// What it does not do: per-frame delays, loops inside the animation (use Repeat), frames made by
// name from a sprite-sheet cache.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "petal/action.h"
#include "petal/geometry.h"
#include "petal/ref_ptr.h"

namespace petal {

class Sprite;
class SpriteFrame;
class Texture;

class Animation : public Ref {
  public:
    /// An empty animation with `delayPerFrame` seconds per frame (finite, > 0), autoreleased;
    /// null (logged) for a bad delay.
    static Animation* create(float delayPerFrame);
    /// An animation of `frames` (none null), autoreleased; null (logged) for a null frame or a
    /// bad delay.
    static Animation* createWithFrames(const std::vector<SpriteFrame*>& frames,
                                       float delayPerFrame);

    /// Appends `frame`; false (logged, nothing added) when it is null.
    bool addFrame(SpriteFrame* frame);
    /// Appends a frame showing the whole image file `name`, loaded through the texture cache. A
    /// missing file gives a frame that draws nothing (the cache logs it).
    void addFrameWithFile(std::string_view name);

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    size_t frameCount() const { return frames_.size(); }
    /// Seconds each frame shows.
    float delayPerFrame() const { return delayPerFrame_; }
    /// frameCount x delayPerFrame, in seconds.
    float duration() const;
    /// True when the sprite goes back to its original frame at the end. Default false.
    bool restoresOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

  protected:
    explicit Animation(float delayPerFrame) : delayPerFrame_(delayPerFrame) {}
    ~Animation() override;

  private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerFrame_;
    bool restoreOriginalFrame_ = false;
};

/// Plays an Animation on a Sprite target. On a node that is not a sprite it does nothing but
/// wait out its duration (logged at start).
class Animate : public IntervalAction {
  public:
    /// Plays `animation` (not null, at least one frame), autoreleased; null (logged) otherwise.
    static Animate* create(Animation* animation);

    void start(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// Plays the frames in reverse order with the same delay and restore flag.
    Animate* reverse() const override;

    /// Index of the frame shown by this run, or -1 before the first step or after a restore.
    int currentFrameIndex() const { return shown_; }
    size_t frameCount() const { return frames_.size(); }

  protected:
    Animate(std::vector<RefPtr<SpriteFrame>> frames, float delayPerFrame, bool restore);
    ~Animate() override;

  private:
    void showFrame(int index);
    void restoreOriginal();

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerFrame_;
    bool restoreOriginalFrame_;
    Sprite* sprite_ = nullptr;
    RefPtr<Texture> originalTexture_;
    Rect originalRect_;
    int shown_ = -1;
};

}  // namespace petal
