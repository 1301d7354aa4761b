// ZukTagDispatch.h - a button handler that tells its buttons apart by tag, as a table.
//
// Screens give many buttons one handler and look at the sender's tag. The handler's body is then
// one table of tag ranges and the member function each runs, with the tag:
//
//     static constexpr ZukTagAction<LanguageSelection> kActions[] = {
//         {kCloseTag, kCloseTag, &LanguageSelection::close},
//         {0, kLanguageCount - 1, &LanguageSelection::chooseLanguage},
//     };
//     ZukDispatchByTag(this, sender, kActions);
#pragma once

#include <cstddef>

#include "petal/node.h"

/// Tags `first`..`last` (inclusive) run `(self->*action)(tag)`.
template <class Self>
struct ZukTagAction {
    int first;
    int last;
    void (Self::*action)(int tag);
};

/// Runs the first action whose range holds `sender`'s tag; a tag in no range, or a sender that
/// is not a node, does nothing. True when an action ran.
template <class Self, size_t N>
bool ZukDispatchByTag(Self* self, petal::Ref* sender, const ZukTagAction<Self> (&actions)[N]) {
    const auto* node = dynamic_cast<petal::Node*>(sender);
    if (node == nullptr) {
        return false;
    }
    const int tag = node->tag();
    for (const ZukTagAction<Self>& entry : actions) {
        if (tag >= entry.first && tag <= entry.last) {
            (self->*entry.action)(tag);
            return true;
        }
    }
    return false;
}
