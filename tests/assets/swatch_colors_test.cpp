// Colour swatches show exactly the colours the game tints its brushes with: the nail colours and
// up colours of the second design screen and the 24 pen colours of the portrait screen.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "asset_pack.h"

namespace assets_test {
namespace {

using Rgb = std::array<int, 3>;

// Tags 1..30 of the colour and up-colour lists (tag 31 clears the paint).
const Rgb kNailColors[30] = {
    {248, 190, 204}, {221, 128, 174}, {210, 107, 174}, {208, 43, 148}, {231, 35, 116},
    {198, 10, 114},  {231, 2, 2},     {241, 67, 60},   {255, 221, 94}, {244, 129, 40},
    {159, 2, 2},     {151, 3, 101},   {160, 88, 106},  {169, 118, 25}, {98, 194, 177},
    {119, 184, 66},  {50, 184, 71},   {77, 99, 86},    {0, 112, 86},   {141, 132, 185},
    {146, 98, 171},  {106, 38, 125},  {9, 151, 195},   {37, 134, 163}, {18, 93, 162},
    {192, 193, 195}, {1, 0, 0},       {0, 209, 202},   {0, 168, 255},  {196, 37, 255}};
const Rgb kUpColors[30] = {
    {201, 169, 177}, {187, 138, 162}, {194, 137, 173}, {216, 175, 201}, {205, 98, 142},
    {175, 78, 132},  {192, 74, 75},   {232, 192, 191}, {212, 194, 134}, {206, 149, 108},
    {155, 74, 75},   {144, 72, 120},  {173, 148, 154}, {188, 165, 122}, {136, 180, 174},
    {136, 165, 111}, {133, 180, 141}, {126, 135, 131}, {105, 149, 139}, {173, 168, 193},
    {159, 132, 172}, {128, 92, 137},  {77, 142, 165},  {131, 164, 174}, {104, 126, 150},
    {172, 171, 173}, {75, 73, 74},    {114, 186, 183}, {109, 177, 212}, {182, 126, 202}};
const Rgb kPenColors[24] = {
    {0, 0, 0},     {255, 255, 255}, {132, 130, 132}, {206, 0, 0},   {123, 0, 0},   {255, 101, 165},
    {0, 121, 255}, {0, 19, 255},    {81, 0, 255},    {148, 0, 255}, {255, 0, 255}, {255, 121, 255},
    {0, 199, 255}, {139, 239, 255}, {99, 255, 188},  {0, 255, 41},  {24, 190, 8},  {0, 108, 24},
    {255, 0, 0},   {255, 121, 0},   {255, 182, 0},   {255, 223, 0}, {255, 255, 0}, {231, 255, 0}};

// Colour at (x, y) given as fractions of the picture's size.
Rgb colorAt(const std::string& name, double fx, double fy) {
    const auto p = decodePng(name);
    if (!p) {
        ADD_FAILURE() << name << " does not decode";
        return {-1, -1, -1};
    }
    const int x = static_cast<int>(fx * p->width), y = static_cast<int>(fy * p->height);
    const size_t i = (static_cast<size_t>(y) * p->width + x) * 4;
    EXPECT_EQ(p->rgba[i + 3], 255) << name << " is not opaque where its colour is shown";
    return {p->rgba[i], p->rgba[i + 1], p->rgba[i + 2]};
}

struct Swatches {
    const char* pattern;
    const Rgb* table;
    int count;
    double fx, fy;  // where the flat colour is shown
};

TEST(SwatchColors, EverySwatchShowsItsTableColourExactly) {
    const Swatches sets[] = {
        {"nail-color-%d.png", kNailColors, 30, 0.64, 0.67},
        {"up-nail-color-%d.png", kUpColors, 30, 0.5, 0.56},
        {"Pencil_Color_%d.png", kPenColors, 24, 0.27, 0.2},
        {"Highlighter_Color_%d.png", kPenColors, 24, 0.27, 0.2},
        {"Chalk_Color_%d.png", kPenColors, 24, 0.27, 0.2},
        {"TwoColor_Color_%d.png", kPenColors, 24, 0.27, 0.2},
    };
    for (const Swatches& set : sets) {
        for (int n = 1; n <= set.count; ++n) {
            const std::string name = numbered(set.pattern, n);
            EXPECT_EQ(colorAt(name, set.fx, set.fy), set.table[n - 1]) << name;
        }
    }
}

}  // namespace
}  // namespace assets_test
