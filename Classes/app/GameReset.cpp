#include "app/GameReset.h"

#include "minigames/MiniGameState.h"
#include "state/SharedState.h"

void resetGameState() {
    resetSharedState();  // the nail design state with it
    resetMiniGameState();
}
