#include "common/screen_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "petal/director.h"
#include "petal/layer.h"
#include "petal/scene.h"
#include "petal/transition.h"

namespace runner {
namespace {

const std::string& nameOfType(const std::type_info& type) {
    static std::map<std::type_index, std::string> names;
    const auto found = names.find(type);
    if (found != names.end()) {
        return found->second;
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
    std::free(demangled);
    return names.emplace(type, std::move(name)).first->second;
}

bool treeHasLayerNamed(const petal::Node* node, std::string_view name) {
    for (petal::Node* child : node->children()) {
        if (auto* layer = dynamic_cast<petal::Layer*>(child);
            layer != nullptr && nameOfType(typeid(*layer)) == name) {
            return true;
        }
        if (treeHasLayerNamed(child, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

petal::Scene* currentScreenScene() {
    petal::Scene* scene = petal::Director::shared().runningScene();
    if (auto* transition = dynamic_cast<petal::TransitionScene*>(scene)) {
        return transition->incomingScene();
    }
    return scene;
}

std::string_view screenNameOf(petal::Scene* scene) {
    if (scene == nullptr) {
        return {};
    }
    for (petal::Node* child : scene->children()) {
        if (auto* layer = dynamic_cast<petal::Layer*>(child)) {
            return nameOfType(typeid(*layer));
        }
    }
    return nameOfType(typeid(*scene));
}

std::string_view currentScreenName() {
    return screenNameOf(currentScreenScene());
}

bool screenHasLayerNamed(std::string_view name) {
    const petal::Scene* scene = currentScreenScene();
    return scene != nullptr && treeHasLayerNamed(scene, name);
}

}  // namespace runner
