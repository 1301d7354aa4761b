// ScreenPhotograph.h - a screen drawn into a picture file of the writable directory.
//
// The scene is drawn as it stands (hide what must not show first) into a render texture of the
// window's size in design units, one pixel per unit, read back top-down and saved as a PNG (with
// its alpha channel, or flattened onto black without one), atomically (a crash leaves the old file
// or the new one). Needs the current renderer (a GL context); without one nothing is drawn or
// written.
#pragma once

#include "petal/png_codec.h"

namespace petal {
class Node;
}

/// Draws `scene` (not null; visited from the origin) into a window-sized picture and saves it
/// as `fileName` (a bare name) in the writable directory in `format`. False, logged under
/// "ScreenPhotograph", when there is no renderer, the render texture cannot be made or the file
/// cannot be written; any earlier file of that name is then left as it was.
bool savePhotographOfScene(petal::Node* scene, const char* fileName,
                           petal::PngFormat format = petal::PngFormat::Rgba);
