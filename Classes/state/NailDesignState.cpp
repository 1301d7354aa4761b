#include "state/NailDesignState.h"

#include <algorithm>

namespace {

// The start values, read both by the definitions below and by the two resets. A per-finger
// array starts with every element at its value here.
struct NailDesignStart {
    int background = 1;
    int hand = 1;
    int nailShape = 1;
    int fingerForPaint = 1;
    int ring = 0;
    bool painted = false;
    int pattern = 0;
    int upPattern = 0;
    bool readymade = false;
};
constexpr NailDesignStart kStart;

// Every element of `slots` from `first` to `last` (inclusive) back to `value`.
template <class T>
void refill(T (&slots)[kFingerSlots], int first, int last, T value) {
    std::fill(slots + first, slots + last + 1, value);
}

// The per-finger arrays, slots `first` to `last`, and readymade_nail back to their start.
void resetFingers(int first, int last) {
    refill(selected_ring, first, last, kStart.ring);
    refill(nail_painted, first, last, kStart.painted);
    refill(selected_pattern_for_finger, first, last, kStart.pattern);
    refill(selected_up_pattern_for_finger, first, last, kStart.upPattern);
    readymade_nail = kStart.readymade;
}

}  // namespace

int Selected_BG = kStart.background;
int Selected_Finger = kStart.hand;
int Selected_Nail_Shape = kStart.nailShape;
int selected_finger_for_paint = kStart.fingerForPaint;
// Zero-filled, which is each array's start value (kStart.ring, .painted, .pattern, .upPattern).
int selected_ring[kFingerSlots] = {};
bool nail_painted[kFingerSlots] = {};
int selected_pattern_for_finger[kFingerSlots] = {};
int selected_up_pattern_for_finger[kFingerSlots] = {};
bool readymade_nail = kStart.readymade;

// Zero-filled static initialisation must agree with the start values the resets write.
static_assert(kStart.ring == 0 && !kStart.painted && kStart.pattern == 0 && kStart.upPattern == 0);

void clearNailDesignForNewHand() {
    resetFingers(kFirstFinger, kLastFinger);
}

void resetNailDesignState() {
    Selected_BG = kStart.background;
    Selected_Finger = kStart.hand;
    Selected_Nail_Shape = kStart.nailShape;
    selected_finger_for_paint = kStart.fingerForPaint;
    resetFingers(0, kFingerSlots - 1);
}
