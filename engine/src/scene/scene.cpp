/*
 * Makes a scene: a node that takes the window-sized shape once its base initialisation has
 * succeeded.
 */
#include "petal/scene.h"

#include "scene/window_sized.h"

namespace petal {

Scene::Scene() = default;
Scene::~Scene() = default;

Scene* Scene::create() {
    return createNode<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    makeWindowSized(*this);
    return true;
}

}  // namespace petal
