/*
 * Maps linear progress to eased progress and pairs each curve with its opposite. The entry point
 * pins both ends and hands only values strictly between 0 and 1 to the curve formulas. Those may
 * leave the 0 to 1 range on the way.
 */
#include <cmath>
#include <numbers>

#include "petal/action_ease.h"

namespace petal {
namespace {

// With this value BackIn dips to about -0.1 near t = 0.42, and BackOut peaks at about 1.1 near t =
// 0.58.
constexpr double kBackOvershoot = 1.70158;

// Four parabola pieces that meet at height 1, since k equals w squared. For t = 0.5 the second
// piece applies: t becomes about -0.0455 and the result is about 0.766.
double bounceOut(double t) {
    constexpr double k = 7.5625;
    constexpr double w = 2.75;
    if (t < 1.0 / w) {
        return k * t * t;
    }
    if (t < 2.0 / w) {
        t -= 1.5 / w;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / w) {
        t -= 2.25 / w;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / w;
    return k * t * t + 0.984375;
}

double elasticOut(double t, double period) {
    return std::pow(2.0, -10.0 * t) *
               std::sin((t - period / 4.0) * 2.0 * std::numbers::pi / period) +
           1.0;
}

// The mirror of elasticOut: elasticIn(t) equals 1 - elasticOut(1 - t).
double elasticIn(double t, double period) {
    const double u = t - 1.0;
    return -std::pow(2.0, 10.0 * u) *
           std::sin((u - period / 4.0) * 2.0 * std::numbers::pi / period);
}

double curve(Easing easing, double t, double parameter) {
    const double s = kBackOvershoot;
    switch (easing) {
        case Easing::In:
            return std::pow(t, parameter);
        case Easing::Out:
            return std::pow(t, 1.0 / parameter);
        // Two half-size power curves joined at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75
        // gives 0.875.
        case Easing::InOut:
            return t < 0.5 ? 0.5 * std::pow(2.0 * t, parameter)
                           : 1.0 - 0.5 * std::pow(2.0 - 2.0 * t, parameter);
        case Easing::BackIn:
            return t * t * ((s + 1.0) * t - s);
        case Easing::BackOut: {
            const double u = t - 1.0;
            return u * u * ((s + 1.0) * u + s) + 1.0;
        }
        case Easing::BounceIn:
            return 1.0 - bounceOut(1.0 - t);
        case Easing::BounceOut:
            return bounceOut(t);
        case Easing::ElasticIn:
            return elasticIn(t, parameter);
        case Easing::ElasticOut:
            return elasticOut(t, parameter);
    }
    // Reached only by a value outside the listed easings, which then runs linearly.
    return t;
}

}  // namespace

float easeProgress(Easing easing, float t, float parameter) {
    // The negated test also sends NaN to 0. Pinning the ends matters for the elastic curves, whose
    // formulas only come close to 0 and 1 there.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return static_cast<float>(curve(easing, t, parameter));
}

Easing oppositeEasing(Easing easing) {
    switch (easing) {
        case Easing::In:
            return Easing::Out;
        case Easing::Out:
            return Easing::In;
        case Easing::InOut:
            return Easing::InOut;
        case Easing::BackIn:
            return Easing::BackOut;
        case Easing::BackOut:
            return Easing::BackIn;
        case Easing::BounceIn:
            return Easing::BounceOut;
        case Easing::BounceOut:
            return Easing::BounceIn;
        case Easing::ElasticIn:
            return Easing::ElasticOut;
        case Easing::ElasticOut:
            return Easing::ElasticIn;
    }
    return easing;
}

}  // namespace petal
