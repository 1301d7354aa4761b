// NailDesignState.h - what the child has chosen for the hand, kept between the design screens.
//
// The design screens pass nothing to one another; each reads these globals when it is built. The
// per-finger arrays have 10 elements indexed by the finger number 1..5 (left to right across the
// hand picture); elements 0 and 6..9 exist but are never used. Plain globals, read and written
// directly on the engine's rendering thread. The pictures that travel with this state are the
// files "Nail_Painted%d.png" (per finger) and "Image_Save.png" in the writable directory.
//
// The home screen clears the per-finger state and readymade_nail each time it is built
// (clearNailDesignForNewHand); background, hand, nail shape and the finger to paint keep the last
// choice for the life of the process.
#pragma once

/// Number of elements of every per-finger array (index = finger number 1..5).
inline constexpr int kFingerSlots = 10;
/// First and last finger number.
inline constexpr int kFirstFinger = 1;
inline constexpr int kLastFinger = 5;

/// Chosen background 1..5 ("background-%d.png"); starts at 1.
extern int Selected_BG;
/// Chosen hand picture 1..4 ("hand_use_%d.png"); starts at 1.
extern int Selected_Finger;
/// Chosen nail shape 1..12 ("nail_use_%d.png"); starts at 1.
extern int Selected_Nail_Shape;
/// The finger 1..5 the second design screen paints; starts at 1.
extern int selected_finger_for_paint;
/// Per finger: ring 1..38 ("use_ring-%d.png"), 0 = none.
extern int selected_ring[kFingerSlots];
/// Per finger: the nail was painted and its picture is in "Nail_Painted%d.png".
extern bool nail_painted[kFingerSlots];
/// Per finger: pattern 1..40, 0 = none.
extern int selected_pattern_for_finger[kFingerSlots];
/// Per finger: up pattern 1..16 over the pattern, 0 = none.
extern int selected_up_pattern_for_finger[kFingerSlots];
/// A ready-made nail art covers the whole hand.
extern bool readymade_nail;

/// What the home screen does on every set-up: fingers 1..5 lose pattern, up pattern, painted
/// flag and ring; readymade_nail becomes false. Nothing else changes.
void clearNailDesignForNewHand();
/// Puts every variable above back to its start value (tests, and a relaunch in one process).
void resetNailDesignState();
