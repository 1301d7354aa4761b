// NailDesignEvents.h - every change of the nail design state, one function per event.
//
// The design screens read the globals of NailDesignState.h directly but change them only through
// these calls, so each event's whole effect (and the invariants below) lives in one place:
//   - a ready-made art never coexists with the child's own nails: choosing one clears every
//     finger's painted flag and both pattern numbers first;
//   - rings are independent of the nails: no change of shape, ready-made art or painting
//     touches them;
//   - background, hand, nail shape and the finger to paint are never reset, only replaced.
// Finger numbers outside 1..5 are ignored (logged), so no event writes past the per-finger arrays.
// The home screen's clearing on each set-up is clearNailDesignForNewHand (NailDesignState.h).
#pragma once

/// Background thumbnail k tapped: Selected_BG = k.
void chooseBackground(int k);
/// Hand thumbnail k tapped: Selected_Finger = k.
void chooseHand(int k);
/// Nail-shape thumbnail k tapped: the nails become plain nails of shape k; the ready-made art
/// ends.
void chooseNailShape(int k);
/// Ready-made thumbnail tapped: the nails become plain, the art covers the hand.
void chooseReadymadeArt();
/// The reset pop-up answered yes: a ready-made art, if any, is dropped and the nails are plain.
void dropReadymadeArt();
/// Ring `ring` dropped on finger `finger`: it replaces the finger's ring.
void putRingOnFinger(int ring, int finger);
/// Remove-rings thumbnail tapped: no finger wears a ring.
void removeAllRings();
/// A nail on the hand tapped: the second design screen will paint `finger`.
void choosePaintFinger(int finger);
/// Pattern (or up pattern) `number` chosen for the finger being painted; 0 = no pattern.
void choosePatternForPaintFinger(int number);
void chooseUpPatternForPaintFinger(int number);
/// The second design screen has written "Nail_Painted%d.png" for `finger`.
void markNailPainted(int finger);
