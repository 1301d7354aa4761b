// Shared pieces of the runtime tests: a director reset around every test, frame helpers that
// drive the real frame step with the fixed 1/60 s clock, touches injected in view pixels, and a
// layer that records what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "petal/autorelease_pool.h"
#include "petal/director.h"
#include "petal/layer.h"
#include "petal/scene.h"

namespace petal::test {

/// Event names in arrival order, shared by the recorders of one test.
using EventLog = std::vector<std::string>;

/// A layer that writes "<name>:<event>" for each touch and key event it receives, then runs
/// `hook` with the event's name. With `claim` false a one-by-one layer refuses every touch;
/// `claimId`, when set, is the only id it claims.
class RecordingLayer : public Layer {
  public:
    RecordingLayer(EventLog* log, std::string name) : log_(log), name_(std::move(name)) {}
    static RecordingLayer* create(EventLog* log, const std::string& name) {
        return createNode<RecordingLayer>(log, name);
    }

    bool claim = true;
    int claimId = -1;
    std::function<void(const std::string& event)> hook;

    static RecordingLayer* createOneByOne(EventLog* log, const std::string& name, int priority,
                                          bool swallows) {
        RecordingLayer* layer = create(log, name);
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchPriority(priority);
        layer->setSwallowsTouches(swallows);
        layer->setTouchEnabled(true);
        return layer;
    }

    bool touchBegan(Touch* touch) override {
        note("began" + std::to_string(touch->id()));
        return claim && (claimId < 0 || claimId == touch->id());
    }
    void touchMoved(Touch* touch) override { note("moved" + std::to_string(touch->id())); }
    void touchEnded(Touch* touch) override { note("ended" + std::to_string(touch->id())); }
    void touchCancelled(Touch* touch) override { note("cancelled" + std::to_string(touch->id())); }
    void touchesBegan(const TouchSet& touches) override { noteSet("setBegan", touches); }
    void touchesMoved(const TouchSet& touches) override { noteSet("setMoved", touches); }
    void touchesEnded(const TouchSet& touches) override { noteSet("setEnded", touches); }
    void touchesCancelled(const TouchSet& touches) override { noteSet("setCancelled", touches); }
    void keyBackClicked() override { note("back"); }

  private:
    void note(const std::string& what) {
        log_->push_back(name_ + ":" + what);
        if (hook) {
            hook(what);
        }
    }
    void noteSet(const std::string& what, const TouchSet& touches) {
        std::string ids;
        for (const Touch* t : touches) {
            ids += std::to_string(t->id());
        }
        note(what + ids);
    }

    EventLog* log_;
    std::string name_;
};

/// Sets `*flag` when destroyed, so a test can tell when the last reference went.
template <class Base>
class Watched : public Base {
  public:
    explicit Watched(bool* destroyed) : destroyed_(destroyed) {}
    static Watched* create(bool* destroyed) { return createNode<Watched>(destroyed); }

  protected:
    ~Watched() override { *destroyed_ = true; }

  private:
    bool* destroyed_;
};

class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
    }

    static Director& director() { return Director::shared(); }
    /// Runs whole frames covering `seconds` at 60 frames per second.
    static void runSeconds(double seconds) {
        director().runFrames(static_cast<int>(std::lround(seconds * 60.0)));
    }
    /// A new running scene holding `layer` (which may be null).
    static Scene* runSceneWith(Node* layer) {
        Scene* scene = Scene::create();
        if (layer != nullptr) {
            scene->addChild(layer);
        }
        director().runWithScene(scene);
        return scene;
    }
    /// Queues one finger event in view pixels and runs one frame.
    static void touch(TouchPhase phase, Vec2 viewPoint, int id = 1) {
        director().queueTouch(phase, id, viewPoint);
        director().mainLoopStep();
    }
    /// A tap: lands and lifts at one view point, one frame each.
    static void tap(Vec2 viewPoint, int id = 1) {
        touch(TouchPhase::Began, viewPoint, id);
        touch(TouchPhase::Ended, viewPoint, id);
    }
    /// The view point (pixels) that shows design point `p`.
    static Vec2 viewOf(Vec2 p) { return director().view().convertToView(p); }
};

}  // namespace petal::test
