/*
 * Finds the current scene and matches the layers in its tree against the game's screen list. The
 * screen's name comes from the scene's first direct layer child, whereas the pop-up check searches
 * the whole tree below the scene and accepts only layers that can be seen. Both start from
 * currentScreenScene, so during a transition they describe the same incoming scene.
 */
#include "common/screen_name.h"

#include <set>
#include <typeindex>
#include <typeinfo>

#include "app/ScreenList.h"
#include "petal/director.h"
#include "petal/layer.h"
#include "petal/log.h"
#include "petal/scene.h"
#include "petal/transition.h"

namespace runner {
namespace {

constexpr const char* kTag = "nailart.screens";

std::string_view nameOfLayer(const petal::Layer& layer) {
    if (const ScreenEntry* entry = screenEntryOf(&layer)) {
        return entry->name;
    }
    static std::set<std::type_index> warned;
    // The set is keyed by the layer's dynamic type, and insert reports true only the first time,
    // so two layers of one class warn once.
    if (warned.insert(typeid(layer)).second) {
        petal::logWarning(kTag, "layer class %s is not in the screen list; it is named %.*s",
                          typeid(layer).name(), static_cast<int>(kUnlistedLayerName.size()),
                          kUnlistedLayerName.data());
    }
    return kUnlistedLayerName;
}

// Only an exact 0 counts: a mirrored node with scale -1 still has an area.
bool isSquashed(const petal::Node& node) {
    return node.scaleX() == 0.0f || node.scaleY() == 0.0f;
}

bool treeShows(const petal::Node& node, const ScreenEntry& entry) {
    for (const petal::Node* child : node.children()) {
        // The search goes on below a hidden node, but nothing there can match, because
        // isShownInWindow checks the ancestors as well.
        if ((entry.isInstance(child) && isShownInWindow(*child)) || treeShows(*child, entry)) {
            return true;
        }
    }
    return false;
}

}  // namespace

petal::Scene* currentScreenScene() {
    petal::Scene* scene = petal::Director::shared().runningScene();
    // A null running scene makes the cast null too, and is then returned as it is.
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
            return nameOfLayer(*layer);
        }
    }
    return kSceneWithoutLayerName;
}

std::string_view currentScreenName() {
    return screenNameOf(currentScreenScene());
}

bool isShownInWindow(const petal::Node& node) {
    for (const petal::Node* step = &node; step != nullptr; step = step->parent()) {
        if (!step->isVisible() || isSquashed(*step)) {
            return false;
        }
    }
    const petal::Rect window{{0.0f, 0.0f}, petal::Director::shared().winSize()};
    // A node without a content size still has a place: its box is then a point or a line,
    // which meets the window when it lies on it (so no Rect::intersectsRect, which needs area).
    const petal::Rect box =
        node.nodeToWorldTransform().applyToRect({{0.0f, 0.0f}, node.contentSize()});
    // The comparisons include the edges: with a window 600 wide, a box starting at x = 600 still
    // meets it, and one starting at 601 does not.
    return box.minX() <= window.maxX() && window.minX() <= box.maxX() &&
           box.minY() <= window.maxY() && window.minY() <= box.maxY();
}

bool screenShowsLayerNamed(std::string_view name) {
    const ScreenEntry* entry = findScreenEntry(name);
    const petal::Scene* scene = currentScreenScene();
    return entry != nullptr && scene != nullptr && treeShows(*scene, *entry);
}

}  // namespace runner
