// window_icon.h - the game's picture for the window's icon.
//
// The icon is the home screen's hand with painted nails ("Main_hand.png" of the asset pack),
// set square on a transparent ground and shrunk to at most kIconSide pixels a side by
// averaging whole blocks of pixels.
#pragma once

#include <string>

#include "petal/image.h"

namespace runner {

/// The pack's picture the icon is made from.
inline constexpr const char* kIconPicture = "Main_hand.png";
/// Largest side of the icon, in pixels.
inline constexpr int kIconSide = 128;

/// The icon made from `picture` (straight RGBA); empty when `picture` is.
petal::Image makeWindowIcon(const petal::Image& picture);

}  // namespace runner
