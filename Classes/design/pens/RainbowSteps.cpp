/*
 * Walks the colour round the wheel as a small state machine whose phase picks the one channel that
 * moves.
 */
#include "design/pens/RainbowSteps.h"

petal::Color3B RainbowSteps::step() {
    switch (phase_) {
        case 1:
            // When b_ goes from 254 to 255 the phase becomes 2, so the next call lowers r_ to 254.
            // Switching at the limit keeps the channels within 0 to 255 for the casts in colour().
            r_ = 255, g_ = 0, ++b_;
            phase_ = b_ >= 255 ? 2 : 1;
            break;
        case 2:
            --r_, g_ = 0, b_ = 255;
            phase_ = r_ <= 0 ? 3 : 2;
            break;
        case 3:
            ++g_, r_ = 0, b_ = 255;
            phase_ = g_ >= 255 ? 4 : 3;
            break;
        case 4:
            --b_, r_ = 0, g_ = 255;
            phase_ = b_ <= 0 ? 5 : 4;
            break;
        case 5:
            ++r_, g_ = 255, b_ = 0;
            phase_ = r_ >= 255 ? 6 : 5;
            break;
        default:
            --g_, r_ = 255, b_ = 0;
            phase_ = g_ <= 0 ? 1 : 6;
            break;
    }
    return colour();
}
