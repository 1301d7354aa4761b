// Phase2Tables.h - the tables of the second design screen (Phase2.h): its five option lists, the
// two palettes the colour lists set on the brush, the pattern and diamond pictures with the items
// that hide or remove them, the edit panel's buttons and the compliments.
//
// Tags are the list items' tags: item i of a list has tag i, item 1 the lowest. Data only; the
// lists are built in Phase2ListViews.cpp, a choice's effect is in Phase2Choices.cpp and
// Phase2Diamonds.cpp.
#pragma once

#include <array>

#include "petal/color.h"
#include "petal/geometry.h"

// ---- The five lists ----------------------------------------------------------------------------

/// One option list: a kPhase2ListView vertical scroll view with its lower-left corner at
/// (x, kPhase2ListY); item i flies in, in kPhase2ListFlyInSeconds, from `startY` + step (i - 1)
/// to kPhase2ListFinalY + step (i - 1) of the content. Design units unless said.
struct Phase2ListLayout {
    const char* picture;  ///< "%d" = tag, both states
    int items;            ///< the last one clears, removes or means "none"
    float x;
    float contentHeight;
    float itemX;
    float startY;
    float step;
    float itemScale;    ///< of s
    const char* voice;  ///< played when the list is built; null: none
};
inline constexpr float kPhase2ListY = 300.0f;
inline constexpr petal::Size kPhase2ListView{100.0f, 600.0f};
inline constexpr float kPhase2ListFinalY = 60.0f;
inline constexpr float kPhase2ListFlyInSeconds = 0.5f;
/// The lists of tabs 1..5 (Phase2::Tab), in that order.
inline constexpr Phase2ListLayout kPhase2Lists[] = {
    {"nail-color-%d.png", 31, 30.0f, 3100.0f, 70.0f, -2000.0f, 100.0f, 1.0f,
     "i want a beautifull nail colour.ogg"},
    {"up-nail-color-%d.png", 31, 30.0f, 3100.0f, 80.0f, -2000.0f, 100.0f, 1.0f, nullptr},
    {"pattern-%d.png", 41, 50.0f, 4100.0f, 50.0f, -3000.0f, 100.0f, 0.7f,
     "Can i have a different foundation.ogg"},
    {"up pattern-%d.png", 17, 50.0f, 2550.0f, 50.0f, -1000.0f, 150.0f, 0.7f,
     "I think i need some artificial nails.ogg"},
    {"sticker-%d.png", 28, 50.0f, 2800.0f, 50.0f, -1000.0f, 100.0f, 1.0f,
     "Need sparkling diamonds.ogg"},
};

// ---- Colours -----------------------------------------------------------------------------------

/// Tag 31 of both colour lists clears the paint.
inline constexpr int kPhase2ClearPaint = 31;
/// Brush colours of the colour list's tags 1..30.
inline constexpr std::array<petal::Color3B, 30> kPhase2Colors = {{
    {248, 190, 204}, {221, 128, 174}, {210, 107, 174}, {208, 43, 148}, {231, 35, 116},
    {198, 10, 114},  {231, 2, 2},     {241, 67, 60},   {255, 221, 94}, {244, 129, 40},
    {159, 2, 2},     {151, 3, 101},   {160, 88, 106},  {169, 118, 25}, {98, 194, 177},
    {119, 184, 66},  {50, 184, 71},   {77, 99, 86},    {0, 112, 86},   {141, 132, 185},
    {146, 98, 171},  {106, 38, 125},  {9, 151, 195},   {37, 134, 163}, {18, 93, 162},
    {192, 193, 195}, {1, 0, 0},       {0, 209, 202},   {0, 168, 255},  {196, 37, 255},
}};
/// Brush colours of the up-colour list's tags 1..30.
inline constexpr std::array<petal::Color3B, 30> kPhase2UpColors = {{
    {201, 169, 177}, {187, 138, 162}, {194, 137, 173}, {216, 175, 201}, {205, 98, 142},
    {175, 78, 132},  {192, 74, 75},   {232, 192, 191}, {212, 194, 134}, {206, 149, 108},
    {155, 74, 75},   {144, 72, 120},  {173, 148, 154}, {188, 165, 122}, {136, 180, 174},
    {136, 165, 111}, {133, 180, 141}, {126, 135, 131}, {105, 149, 139}, {173, 168, 193},
    {159, 132, 172}, {128, 92, 137},  {77, 142, 165},  {131, 164, 174}, {104, 126, 150},
    {172, 171, 173}, {75, 73, 74},    {114, 186, 183}, {109, 177, 212}, {182, 126, 202},
}};

// ---- Patterns ----------------------------------------------------------------------------------

/// The pattern list's last tag: no pattern (patterns are 1..40).
inline constexpr int kPhase2NoPattern = 41;
/// The up-pattern list's last tag: no up pattern (up patterns are 1..16).
inline constexpr int kPhase2NoUpPattern = 17;
/// The layers' pictures on the nail, "%d" = pattern number.
inline constexpr const char* kPhase2PatternPicture = "phase2_pattern_use%d.png";
inline constexpr const char* kPhase2UpPatternPicture = "phase2_up_pattern_use%d.png";

// ---- Diamonds ----------------------------------------------------------------------------------

/// The diamond list's last tag removes every diamond (diamonds are 1..27).
inline constexpr int kPhase2RemoveDiamonds = 28;
/// A diamond on the nail and its picture in the edit panel, "%d" = diamond number.
inline constexpr const char* kPhase2DiamondPicture = "phase2_sticker_use%d.png";
inline constexpr const char* kPhase2PreviewPicture = "sticker-%d.png";

// ---- Edit panel and compliments ----------------------------------------------------------------

/// One edit panel button: its distance below the panel's top and its icon.
struct Phase2EditButton {
    float belowTop;
    const char* icon;
};
/// The edit panel's buttons of tags 2..6 (Phase2::EditTag), in that order.
inline constexpr Phase2EditButton kPhase2EditButtons[] = {
    {80.0f, "edit_Panel_rotation 1.png"}, {130.0f, "edit_Panel_zoom.png"},
    {270.0f, "edit_Panel_zoom-out.png"},  {320.0f, "edit_Panel_rotation-2.png"},
    {370.0f, "edit_Panel_delete.png"},
};

/// The compliments one of which a choice may play.
inline constexpr const char* kPhase2Compliments[5] = {"Wow gorgeous.ogg", "Wow that's superb.ogg",
                                                      "Good one.ogg", "Wow that looks nice.ogg",
                                                      "That looks beautiful.ogg"};
