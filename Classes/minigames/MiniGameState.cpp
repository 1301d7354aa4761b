/*
 * Defines the mini-games' shared globals and one reset restoring their start values.
 */
#include "minigames/MiniGameState.h"

int Current_Level_Score = 0;
int var_timer = kMiniGameSeconds;
int var_score = 0;
int var_type = 0;

void resetMiniGameState() {
    Current_Level_Score = 0;
    var_timer = kMiniGameSeconds;
    var_score = 0;
    var_type = 0;
}
