/*
 * Hands scenes to the director, making named ones through the single installed function pointer.
 * For an unknown name the immediate route stops at the null scene, while the delayed one returns
 * that null to the director.
 */
#include "helpers/ZukNavigation.h"

#include <string>

#include "petal/director.h"
#include "petal/log.h"

namespace {
constexpr const char* kTag = "ZukNavigation";
ZukNavigation::SceneMaker sceneMaker = nullptr;

// A new scene of the screen `name`; null (logged) when the maker knows no such screen.
petal::Scene* sceneNamed(std::string_view name) {
    petal::Scene* scene = sceneMaker != nullptr ? sceneMaker(name) : nullptr;
    if (scene == nullptr) {
        // A string_view need not end in a zero, so its length is given to the format.
        petal::logError(kTag, "no screen called \"%.*s\" to move to", static_cast<int>(name.size()),
                        name.data());
    }
    return scene;
}
}  // namespace

void ZukNavigation::presentView(petal::Scene* scene) {
    petal::Director::shared().replaceScene(scene);
}

void ZukNavigation::presentScreenNamed(std::string_view name) {
    if (petal::Scene* scene = sceneNamed(name)) {
        presentView(scene);
    }
}

void ZukNavigation::presentScreenNamedNextFrame(std::string_view name) {
    petal::Director::shared().replaceSceneNextFrame(
        [name = std::string(name)] { return sceneNamed(name); });
}

void ZukNavigation::setSceneMaker(SceneMaker maker) {
    sceneMaker = maker;
}
