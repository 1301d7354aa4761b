// NailCut.h - a picture cut out in the outline of a nail-shaped mask.
//
// Both design screens place painted nails by cutting them out of a window-sized picture: the
// part of `texture` lying under `mask` (as both stand now, by their positions and content sizes)
// is copied into a picture the size of the mask, each pixel's alpha multiplied by the mask's, the
// mask's colour discarded. The result is a new sprite, placed where the mask is, that shows the
// nail in the mask's soft outline and is transparent elsewhere.
//
// The cut draws the mask with (ONE, ZERO) and aliased sampling, then the texture with
// (DST_ALPHA, ZERO), into a render texture; both inputs are moved for the drawing and put back
// where they were, and they keep those blend functions and that sampling afterwards. `dx` moves
// the window into the texture right, `dy` moves it down (the design screens pass 0 for both). Needs
// the current renderer; a one-off picture that does not follow later changes of its inputs.
#pragma once

namespace petal {
class Sprite;
}

/// The nail cut described above, autoreleased and not yet added anywhere. Without a renderer,
/// or with a missing, empty or unloadable input, an empty sprite at the mask's place (logged
/// under "NailCut"); null inputs give an empty sprite at the origin.
petal::Sprite* maskedSpriteWithSprite(petal::Sprite* texture, petal::Sprite* mask, float dx,
                                      float dy);
