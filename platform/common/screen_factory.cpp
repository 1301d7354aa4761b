/*
 * Answers name lookups and prints listings over the game's screen list. The name check and the
 * comma-separated list share the isOpenable filter, while the full listing leaves it out and so
 * shows pop-ups too.
 */
#include "common/screen_factory.h"

#include "app/ScreenList.h"

namespace runner {
namespace {

bool isOpenable(const ScreenEntry& entry) {
    return entry.kind == ScreenKind::Screen && entry.makeScene != nullptr;
}

const ScreenEntry* findScreen(std::string_view name) {
    const ScreenEntry* entry = findScreenEntry(name);
    return entry != nullptr && isOpenable(*entry) ? entry : nullptr;
}

const char* kindName(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::Screen:
            return "screen";
        case ScreenKind::Popup:
            return "popup";
    }
    // With no default in the switch, a compiler can warn about a newly added kind; this return
    // covers values outside the enumerators.
    return "screen";
}

}  // namespace

petal::Scene* makeScreenScene(std::string_view name) {
    return makeListedScreenScene(name);
}

bool isScreenName(std::string_view name) {
    return findScreen(name) != nullptr;
}

std::string screenNames() {
    std::string names;
    for (const ScreenEntry& entry : gameScreens()) {
        if (isOpenable(entry)) {
            // Testing the text so far, not the position, means a skipped first entry leaves no
            // leading comma.
            names += names.empty() ? "" : ", ";
            names += entry.name;
        }
    }
    return names;
}

std::string screenListText() {
    std::string text;
    for (const ScreenEntry& entry : gameScreens()) {
        text += entry.name;
        text += ' ';
        text += kindName(entry.kind);
        text += '\n';
    }
    return text;
}

}  // namespace runner
