#include "design/UndoStack.h"

#include <utility>

size_t UndoStep::bytes() const {
    size_t total = 0;
    for (const CanvasPatch& patch : patches) {
        total += patch.bytes();
    }
    return total;
}

void UndoStack::push(UndoStep step) {
    if (step.isEmpty()) {
        return;
    }
    if (step.key != 0 && topJustPushed_ && !steps_.empty() && steps_.back().key == step.key) {
        return;
    }
    steps_.push_back(std::move(step));
    topJustPushed_ = true;
    while (steps_.size() > static_cast<size_t>(kMostSteps)) {
        steps_.pop_front();
    }
}

bool UndoStack::undo() {
    if (steps_.empty()) {
        return false;
    }
    UndoStep step = std::move(steps_.back());
    steps_.pop_back();
    topJustPushed_ = false;
    // Patches of one step may overlap (a clear after a stroke on the same canvas): the first one
    // recorded holds the oldest pixels, so it goes back last.
    for (auto patch = step.patches.rbegin(); patch != step.patches.rend(); ++patch) {
        patch->restore(scratch_);
    }
    if (step.restore) {
        step.restore();
    }
    return true;
}

size_t UndoStack::bytes() const {
    size_t total = 0;
    for (const UndoStep& step : steps_) {
        total += step.bytes();
    }
    return total;
}
