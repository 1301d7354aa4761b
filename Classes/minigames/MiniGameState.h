// MiniGameState.h - the process-wide variables of the mini-games.
//
// Two games keep their score (and Sum On its clock) in globals rather than in the game layer:
// Sum On builds a new scene for every pit it clears and carries its clock and score across, and
// the bicycle ride keeps its score where its levels can reach it. Plain globals, rendering thread
// only, like the rest of SharedState.h.
#pragma once

/// Score of the bicycle ride; starts at 0, reset by its restart button.
extern int Current_Level_Score;
/// Sum On's remaining seconds, carried from one pit to the next; 60 whenever Sum On is entered
/// from the chooser (its clock end, restart, quit and back key put it back).
extern int var_timer;
/// Sum On's score, carried from one pit to the next; starts at 0.
extern int var_score;
/// Which world the pit edges are built for; Sum On sets it to 2 and builds edges only then.
extern int var_type;

/// Start value of the mini-game clocks, seconds.
inline constexpr int kMiniGameSeconds = 60;

/// Puts every variable above back to its start value.
void resetMiniGameState();
