#include "helpers/ZukNavigation.h"

#include "petal/director.h"
#include "petal/log.h"

namespace {
constexpr const char* kTag = "ZukNavigation";
ZukNavigation::SceneMaker sceneMaker = nullptr;
}  // namespace

void ZukNavigation::presentView(petal::Scene* scene) {
    petal::Director::shared().replaceScene(scene);
}

void ZukNavigation::presentScreenNamed(std::string_view name) {
    petal::Scene* scene = sceneMaker != nullptr ? sceneMaker(name) : nullptr;
    if (scene == nullptr) {
        petal::logError(kTag, "no screen called \"%.*s\" to move to", static_cast<int>(name.size()),
                        name.data());
        return;
    }
    presentView(scene);
}

void ZukNavigation::setSceneMaker(SceneMaker maker) {
    sceneMaker = maker;
}
