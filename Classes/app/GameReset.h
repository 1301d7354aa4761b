// GameReset.h - every process-wide variable of the game back to its start value at once.
//
// Each part keeps its own variables and its own reset: the shared state and the nail design
// state (state/SharedState.h, state/NailDesignState.h) and the mini-games' scores and clock
// (minigames/MiniGameState.h). A phone starts them afresh with the process; runners that launch
// the game again in one process, and tests, reset them all here.
#pragma once

/// Puts the shared state, the nail design state and the mini-games' state back to their start
/// values.
void resetGameState();
