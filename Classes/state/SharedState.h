// SharedState.h - the process-wide variables the screens share.
//
// Screens pass nothing to one another: each is built fresh by its factory, and whatever must
// outlive a screen lives here (or in the settings store, see StoredKeys.h). The variables are
// plain globals read and written directly by the screens, on the engine's rendering thread only.
// They hold their start values when the library is loaded and are never reset as a whole during
// play; resetSharedState() exists for tests and runners that start the game again in one process
// (app/GameReset.h resets the mini-games' variables with these).
//
// The nail design selection and the mini-game bookkeeping live with their own parts of the game.
#pragma once

class LanguageSelection;
class MiniGame_LevelScreen;

/// Current language in the game's numbering, 0..10 (10 = English); starts at 10. The launch may
/// briefly hold the platform's own language number until the home screen maps it.
extern int LanguageID;
/// Sound switch of the home settings panel: 1 on, 0 off; starts at 1 (never stored).
extern int is_Sound_on;
/// Share of the screen height, in per cent, the host's banner leaves to the game; starts at 100.
extern float ScalePixels;
/// Tall-screen flag; nothing sets it, so it stays 0.
extern int isIphone5;
/// Tall-screen offsets in design units; 0 unless isIphone5 is 1.
extern int I5_Width;
extern int I5_Height;
extern int I5;
/// Layout variant of the design screens and the nail mask; always 2.
extern int checkwinsize;
/// 1 while a mini-game chooser is open over the current screen; starts at 0.
extern int isOpenMore;
/// The chooser opened by the home screen (not owned: its screen holds it); starts null.
extern MiniGame_LevelScreen* miniGame;
/// The choosers of the design screens Phase1, Phase2 and Design_Portrait, removed by their back
/// keys; no design screen opens one, so they stay null.
extern MiniGame_LevelScreen* miniGame2;
extern MiniGame_LevelScreen* miniGame3;
extern MiniGame_LevelScreen* miniGame4;
/// 1 while the language pop-up is open over the home screen; starts at 0.
extern int isLangOpen;
/// The open language pop-up (not owned: the home screen holds it); starts null.
extern LanguageSelection* multi;
/// 1 on the home screen side, 2 once Play has been pressed; starts at 0.
extern int Which_Phase;

/// Puts every variable above, and the nail design state (NailDesignState.h), back to its start
/// value.
void resetSharedState();
