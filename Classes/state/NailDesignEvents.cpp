/*
 * Applies the design screens' choices to the global nail state. Events that wipe the nails share
 * one helper, and events that write a finger's slot pass a range check first. The pattern calls
 * take no finger: they write to the one last chosen for painting, so that choice has to come
 * first.
 */
#include "state/NailDesignEvents.h"

#include "petal/log.h"
#include "state/NailDesignState.h"

namespace {

constexpr const char* kTag = "NailDesign";

bool isFinger(int finger, const char* event) {
    // Slots 0 and 6 exist in the arrays but belong to no finger, so both are refused.
    if (finger >= kFirstFinger && finger <= kLastFinger) {
        return true;
    }
    petal::logWarning(kTag, "%s: no finger %d", event, finger);
    return false;
}

// Every finger back to the plain nail of the chosen shape: not painted, no patterns.
void makeNailsPlain() {
    for (int finger = kFirstFinger; finger <= kLastFinger; ++finger) {
        nail_painted[finger] = false;
        selected_pattern_for_finger[finger] = 0;
        selected_up_pattern_for_finger[finger] = 0;
    }
}

}  // namespace

void chooseBackground(int k) {
    Selected_BG = k;
}

void chooseHand(int k) {
    Selected_Finger = k;
}

void chooseNailShape(int k) {
    // Runs even when k is the current shape, so tapping it again also wipes paint and patterns.
    makeNailsPlain();
    Selected_Nail_Shape = k;
    readymade_nail = false;
}

void chooseReadymadeArt() {
    makeNailsPlain();
    readymade_nail = true;
}

void dropReadymadeArt() {
    // Without this check the call would wipe the child's own nails when no ready-made art is on.
    if (readymade_nail) {
        makeNailsPlain();
        readymade_nail = false;
    }
}

void putRingOnFinger(int ring, int finger) {
    if (isFinger(finger, "putRingOnFinger")) {
        selected_ring[finger] = ring;
    }
}

void removeAllRings() {
    for (int finger = kFirstFinger; finger <= kLastFinger; ++finger) {
        selected_ring[finger] = 0;
    }
}

void choosePaintFinger(int finger) {
    if (isFinger(finger, "choosePaintFinger")) {
        selected_finger_for_paint = finger;
    }
}

void choosePatternForPaintFinger(int number) {
    // The stored finger is a plain global, so it is checked again before it serves as an index.
    if (isFinger(selected_finger_for_paint, "choosePatternForPaintFinger")) {
        selected_pattern_for_finger[selected_finger_for_paint] = number;
    }
}

void chooseUpPatternForPaintFinger(int number) {
    if (isFinger(selected_finger_for_paint, "chooseUpPatternForPaintFinger")) {
        selected_up_pattern_for_finger[selected_finger_for_paint] = number;
    }
}

void markNailPainted(int finger) {
    if (isFinger(finger, "markNailPainted")) {
        nail_painted[finger] = true;
    }
}
