#include "state/NailDesignState.h"

int Selected_BG = 1;
int Selected_Finger = 1;
int Selected_Nail_Shape = 1;
int selected_finger_for_paint = 1;
int selected_ring[kFingerSlots] = {};
bool nail_painted[kFingerSlots] = {};
int selected_pattern_for_finger[kFingerSlots] = {};
int selected_up_pattern_for_finger[kFingerSlots] = {};
bool readymade_nail = false;

void clearNailDesignForNewHand() {
    readymade_nail = false;
    for (int finger = kFirstFinger; finger <= kLastFinger; ++finger) {
        selected_pattern_for_finger[finger] = 0;
        selected_up_pattern_for_finger[finger] = 0;
        nail_painted[finger] = false;
        selected_ring[finger] = 0;
    }
}

void resetNailDesignState() {
    Selected_BG = 1;
    Selected_Finger = 1;
    Selected_Nail_Shape = 1;
    selected_finger_for_paint = 1;
    for (int slot = 0; slot < kFingerSlots; ++slot) {
        selected_ring[slot] = 0;
        nail_painted[slot] = false;
        selected_pattern_for_finger[slot] = 0;
        selected_up_pattern_for_finger[slot] = 0;
    }
    readymade_nail = false;
}
