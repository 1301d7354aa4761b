#include "common/screen_factory.h"

#include "petal/scene.h"
#include "screens/GameCompliteScreen.h"
#include "screens/HomeScreen.h"
#include "screens/Phase1.h"
#include "screens/SplashActivity.h"

namespace runner {
namespace {

struct ScreenEntry {
    std::string_view name;
    petal::Scene* (*make)();
};

constexpr ScreenEntry kScreens[] = {
    {"SplashActivity", &SplashActivity::scene},
    {"HomeScreen", &HomeScreen::scene},
    {"Phase1", &Phase1::scene},
    {"GameCompliteScreen", &GameCompliteScreen::scene},
};

const ScreenEntry* findScreen(std::string_view name) {
    for (const ScreenEntry& entry : kScreens) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

petal::Scene* makeScreenScene(std::string_view name) {
    const ScreenEntry* entry = findScreen(name);
    return entry != nullptr ? entry->make() : nullptr;
}

bool isScreenName(std::string_view name) {
    return findScreen(name) != nullptr;
}

std::string screenNames() {
    std::string names;
    for (const ScreenEntry& entry : kScreens) {
        names += names.empty() ? "" : ", ";
        names += entry.name;
    }
    return names;
}

}  // namespace runner
