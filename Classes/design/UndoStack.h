// UndoStack.h - the steps the undo button of a drawing screen takes back, newest first.
//
// A step holds what it changed as it was before: the patches of the canvases it drew on
// (pens/CanvasPatch.h) and a function that puts the rest (a diamond's place, a pattern, a
// hidden picture) back. Undoing a step restores the patches, newest last, then calls the
// function, so the screen shows exactly what it showed before the step. At most kMostSteps are
// kept: a further step drops the oldest. The stack lives with its screen; leaving the screen
// forgets every step.
//
// A step may carry a key: a step pushed with the key of the step pushed just before (with no undo
// between) is the same gesture going on (one more turn of the same diamond), so the step on top,
// which already restores the state before the first press, stays and the new one is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "design/pens/CanvasPatch.h"

/// One step: what it changed, as it was before.
struct UndoStep {
    std::vector<CanvasPatch> patches;
    std::function<void()> restore;  ///< puts back what is not pixels of a canvas; may be empty
    uint64_t key = 0;               ///< 0: never merged with the step before

    bool isEmpty() const { return patches.empty() && !restore; }
    /// Bytes the step's pixels take.
    size_t bytes() const;
};

class UndoStack {
  public:
    static constexpr int kMostSteps = 20;

    /// Adds `step` on top (an empty step adds nothing; see the file comment for keys); the oldest
    /// goes when there are more than kMostSteps.
    void push(UndoStep step);
    /// Takes the newest step back; false when there is none.
    bool undo();
    void clear() {
        steps_.clear();
        topJustPushed_ = false;
    }

    bool isEmpty() const { return steps_.empty(); }
    int size() const { return static_cast<int>(steps_.size()); }
    /// Bytes the kept steps' pixels take.
    size_t bytes() const;

  private:
    std::deque<UndoStep> steps_;
    bool topJustPushed_ = false;
    std::vector<uint8_t> scratch_;
};
