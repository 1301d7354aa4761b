/*
 * Ties the class name of a screen to the two things the game needs from it: a function that makes
 * its scene and a test that recognises its layer. Both are filled in from the class by templates,
 * so one table row cannot mix two classes. Lookups walk that table in order, and the navigation is
 * given a single function that turns a name into a scene.
 */
#include "app/ScreenList.h"

#include <typeinfo>

#include "design/Design_Portrait.h"
#include "design/Phase1.h"
#include "design/Phase2.h"
#include "helpers/ZukNavigation.h"
#include "minigames/Bicycle_Playarea.h"
#include "minigames/Bubblel_Shooter.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "minigames/ShootTheJelly_Playarea.h"
#include "minigames/StartMini.h"
#include "minigames/SumOn_Playarea.h"
#include "petal/scene.h"
#include "screens/GameCompliteScreen.h"
#include "screens/HomeScreen.h"
#include "screens/LanguageSelection.h"
#include "screens/SplashActivity.h"

namespace {

template <class Layer>
bool isExactly(const petal::Node* layer) {
    // The null test has to come first: typeid of a dereferenced null pointer to a polymorphic
    // class throws std::bad_typeid.
    return layer != nullptr && typeid(*layer) == typeid(Layer);
}

template <class Layer>
constexpr ScreenEntry screen(std::string_view name) {
    // A class listed this way must have a static scene() whose type matches makeScene, otherwise
    // the table does not compile.
    return {name, ScreenKind::Screen, &Layer::scene, &isExactly<Layer>};
}

template <class Layer>
constexpr ScreenEntry popup(std::string_view name) {
    return {name, ScreenKind::Popup, nullptr, &isExactly<Layer>};
}

// The table lives as long as the process, so the entry pointers handed out below never go stale.
constexpr ScreenEntry kScreens[] = {
    screen<SplashActivity>("SplashActivity"),
    screen<HomeScreen>("HomeScreen"),
    screen<Phase1>("Phase1"),
    screen<Phase2>("Phase2"),
    screen<Design_Portrait>("Design_Portrait"),
    screen<GameCompliteScreen>("GameCompliteScreen"),
    screen<Bicycle_Playarea>("Bicycle_Playarea"),
    screen<Bubblel_Shooter>("Bubblel_Shooter"),
    screen<SumOn_Playarea>("SumOn_Playarea"),
    screen<ShootTheJelly_Playarea>("ShootTheJelly_Playarea"),
    popup<LanguageSelection>("LanguageSelection"),
    popup<MiniGame_LevelScreen>("MiniGame_LevelScreen"),
    popup<StartMini>("StartMini"),
};

}  // namespace

std::span<const ScreenEntry> gameScreens() {
    return kScreens;
}

const ScreenEntry* findScreenEntry(std::string_view name) {
    for (const ScreenEntry& entry : kScreens) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const ScreenEntry* screenEntryOf(const petal::Node* layer) {
    for (const ScreenEntry& entry : kScreens) {
        if (entry.isInstance(layer)) {
            return &entry;
        }
    }
    return nullptr;
}

petal::Scene* makeListedScreenScene(std::string_view name) {
    const ScreenEntry* entry = findScreenEntry(name);
    return entry != nullptr && entry->makeScene != nullptr ? entry->makeScene() : nullptr;
}

void installScreenNavigation() {
    ZukNavigation::setSceneMaker(&makeListedScreenScene);
}
