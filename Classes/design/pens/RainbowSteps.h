// RainbowSteps.h - the rainbow pen's colour, one step a stamp round the colour wheel.
//
// From red, six phases each move one channel by one a step: blue up (to magenta), red down (to
// blue), green up (to cyan), blue down (to green), red up (to yellow), green down (back to red).
// A cycle is 6 x 255 = 1530 steps.
#pragma once

#include "petal/color.h"

class RainbowSteps {
  public:
    /// One step; the colour after it.
    petal::Color3B step();

    petal::Color3B colour() const {
        return {static_cast<uint8_t>(r_), static_cast<uint8_t>(g_), static_cast<uint8_t>(b_)};
    }
    /// 1..6, the phase the next step is in.
    int phase() const { return phase_; }

    /// Steps in one cycle back to red.
    static constexpr int kCycle = 6 * 255;

  private:
    int r_ = 255;
    int g_ = 0;
    int b_ = 0;
    int phase_ = 1;
};
