// ZukScene.h - the body of every screen's static scene() factory.
//
// A screen's scene is an empty engine scene with one child, the screen's layer made by its own
// create() (default z-order and tag). When create() fails the scene stays empty.
#pragma once

#include "petal/scene.h"

/// A new scene holding a new `ScreenLayer` (made by ScreenLayer::create()), autoreleased.
template <class ScreenLayer>
petal::Scene* ZukSceneOf() {
    petal::Scene* scene = petal::Scene::create();
    if (ScreenLayer* layer = ScreenLayer::create()) {
        scene->addChild(layer);
    }
    return scene;
}
