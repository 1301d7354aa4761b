/*
 * Defines the screens' shared globals and puts them back to their start values. Definitions and
 * reset read the same record, so a start value changes in one place. The pointers sit outside that
 * record and are set to null directly.
 */
#include "state/SharedState.h"

#include "state/NailDesignState.h"

namespace {

// The start values, read both by the definitions below and by resetSharedState.
struct SharedStart {
    int languageID = 10;
    int isSoundOn = 1;
    float scalePixels = 100.0f;
    int isIphone5 = 0;
    int tallOffset = 0;  // I5_Width, I5_Height, I5
    int checkwinsize = 2;
    int isOpenMore = 0;
    int isLangOpen = 0;
    int whichPhase = 0;
};
// Being constexpr, it lets the globals below be initialised at compile time, before any dynamic
// initialiser in another file can read them.
constexpr SharedStart kStart;

}  // namespace

int LanguageID = kStart.languageID;
int is_Sound_on = kStart.isSoundOn;
float ScalePixels = kStart.scalePixels;
int isIphone5 = kStart.isIphone5;
int I5_Width = kStart.tallOffset;
int I5_Height = kStart.tallOffset;
int I5 = kStart.tallOffset;
int checkwinsize = kStart.checkwinsize;
int isOpenMore = kStart.isOpenMore;
MiniGame_LevelScreen* miniGame = nullptr;
MiniGame_LevelScreen* miniGame2 = nullptr;
MiniGame_LevelScreen* miniGame3 = nullptr;
MiniGame_LevelScreen* miniGame4 = nullptr;
int isLangOpen = kStart.isLangOpen;
LanguageSelection* multi = nullptr;
int Which_Phase = kStart.whichPhase;

void resetSharedState() {
    LanguageID = kStart.languageID;
    is_Sound_on = kStart.isSoundOn;
    ScalePixels = kStart.scalePixels;
    isIphone5 = kStart.isIphone5;
    I5_Width = kStart.tallOffset;
    I5_Height = kStart.tallOffset;
    I5 = kStart.tallOffset;
    checkwinsize = kStart.checkwinsize;
    isOpenMore = kStart.isOpenMore;
    // Only the pointers are cleared; nothing is deleted, so the objects stay with their holders.
    miniGame = nullptr;
    miniGame2 = nullptr;
    miniGame3 = nullptr;
    miniGame4 = nullptr;
    isLangOpen = kStart.isLangOpen;
    multi = nullptr;
    Which_Phase = kStart.whichPhase;
    resetNailDesignState();
}
