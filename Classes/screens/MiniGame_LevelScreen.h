// MiniGame_LevelScreen.h - the chooser lives with the mini-games; this name stays for the
// screens that still include it from here.
#pragma once

#include "minigames/MiniGame_LevelScreen.h"
