#include "state/SharedState.h"

#include "state/NailDesignState.h"

int LanguageID = 10;
int is_Sound_on = 1;
float ScalePixels = 100.0f;
int isIphone5 = 0;
int I5_Width = 0;
int I5_Height = 0;
int I5 = 0;
int checkwinsize = 2;
int isOpenMore = 0;
MiniGame_LevelScreen* miniGame = nullptr;
MiniGame_LevelScreen* miniGame2 = nullptr;
MiniGame_LevelScreen* miniGame3 = nullptr;
MiniGame_LevelScreen* miniGame4 = nullptr;
int isLangOpen = 0;
LanguageSelection* multi = nullptr;
int Which_Phase = 0;

void resetSharedState() {
    LanguageID = 10;
    is_Sound_on = 1;
    ScalePixels = 100.0f;
    isIphone5 = 0;
    I5_Width = 0;
    I5_Height = 0;
    I5 = 0;
    checkwinsize = 2;
    isOpenMore = 0;
    miniGame = nullptr;
    miniGame2 = nullptr;
    miniGame3 = nullptr;
    miniGame4 = nullptr;
    isLangOpen = 0;
    multi = nullptr;
    Which_Phase = 0;
    resetNailDesignState();
}
