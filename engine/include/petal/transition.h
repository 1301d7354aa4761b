// petal/transition.h - scenes that lead from the running scene to a new one over some time.
//
// Use: director.replaceScene(TransitionFade::create(0.5f, nextScene)). When the director makes
// the transition the running scene, the transition takes the old scene as its outgoing scene and
// enters the incoming one (its timers and actions start). The outgoing scene stays in the tree
// until the end, so both can be drawn; input is dropped while a transition runs. When the time is
// up the transition hands the incoming scene to the director, which replaces the transition by
// it; the outgoing one then leaves the tree and is cleaned up. A transition that is itself
// replaced early ends both scenes it holds.
//
// The logic (timing, which scene is shown) is here; how the two scenes are blended on screen is
// the subclass's drawTransition().
#pragma once

#include "petal/color.h"
#include "petal/ref_ptr.h"
#include "petal/scene.h"

namespace petal {

class TransitionScene : public Scene {
  public:
    /// Seconds the transition lasts (>= 0).
    float duration() const { return duration_; }
    /// 0 at the start .. 1 at the end.
    float progress() const;
    Scene* incomingScene() const { return incoming_.get(); }
    /// The scene that was running when the transition started (null until then).
    Scene* outgoingScene() const { return outgoing_.get(); }
    /// True once the time is up and the incoming scene has been handed to the director.
    bool isFinished() const { return finished_; }

    /// What receives the incoming scene when the time is up.
    using HandOver = void (*)(Scene* incoming);
    /// Called by the director just before the transition enters: the scene it replaces.
    void setOutgoingScene(Scene* scene) { outgoing_.reset(scene); }
    /// Called by the director just before the transition enters: how the incoming scene is
    /// handed back to it (a replaceScene). Without one the transition only stops at the end.
    void setHandOver(HandOver handOver) { handOver_ = handOver; }

    void onEnter() override;
    void update(float dt) override;
    /// Calls drawTransition.
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

  protected:
    TransitionScene(float duration, Scene* incoming);
    ~TransitionScene() override;
    /// Draws the two scenes at the current progress. The base draws the outgoing scene during
    /// the first half and the incoming one during the second.
    virtual void drawTransition(Renderer& renderer);

  private:
    RefPtr<Scene> incoming_;
    RefPtr<Scene> outgoing_;
    HandOver handOver_ = nullptr;
    float duration_;
    double elapsed_ = 0.0;
    bool finished_ = false;
};

/// Fades the outgoing scene out to a colour, then the incoming scene in from it.
class TransitionFade : public TransitionScene {
  public:
    /// A fade of `duration` seconds (finite, >= 0) to `scene` through `color`; null (logged) for
    /// a null or parented scene or a bad duration. Autoreleased.
    static TransitionFade* create(float duration, Scene* scene, Color3B color = Color3B::black());

    Color3B fadeColor() const { return color_; }
    /// Opacity of the colour over the picture at the current progress: 0 -> 255 -> 0.
    uint8_t overlayOpacity() const;

    /// Use the create functions; public so that createNode can allocate the class.
    TransitionFade(float duration, Scene* scene, Color3B color);

  protected:
    ~TransitionFade() override;
    void drawTransition(Renderer& renderer) override;

  private:
    Color3B color_;
};

}  // namespace petal
