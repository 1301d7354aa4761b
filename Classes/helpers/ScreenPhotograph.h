// ScreenPhotograph.h - a screen drawn into a picture file of the writable directory, and that
// picture read back.
//
// The scene is drawn as it stands (hide what must not show first) into a render texture of the
// window's size in design units, one pixel per unit, read back top-down and saved as a PNG (with
// its alpha channel, or flattened onto black without one), atomically (a crash leaves the old file
// or the new one). Needs the current renderer (a GL context); without one nothing is drawn or
// written.
//
// The screens that show the child's picture ("Image_Save.png": the hand's photograph on the
// portrait, the portrait on the game complete screen) read it through loadPhotograph, which
// takes only a file that decodes to a picture; and the screens that make it (and the painted
// nails) save it through replacePhotographOfScene, so that a picture that could not be written
// leaves no older one behind to be shown as this one. That one writes in the background
// (RenderTexture::savePngLater): the screen change waits only for the read-back, and the next
// screen shows the new pixels from memory, even when the write then fails.
#pragma once

#include "petal/png_codec.h"

namespace petal {
class Node;
class Sprite;
}  // namespace petal

/// Draws `scene` (not null; visited from the origin) into a window-sized picture and saves it
/// as `fileName` (a bare name) in the writable directory in `format`. False, logged under
/// "ScreenPhotograph", when there is no renderer, the render texture cannot be made or the file
/// cannot be written; any earlier file of that name is then left as it was.
bool savePhotographOfScene(petal::Node* scene, const char* fileName,
                           petal::PngFormat format = petal::PngFormat::Rgba);

/// savePhotographOfScene with the encoding and the write in the background: true once the
/// picture is taken and handed over; from then on the screens that show the file get these
/// pixels (see the file comment), and every read of the file waits for the write. When the
/// picture cannot be taken or written, the earlier file of that name is removed and a Warning
/// under "ScreenPhotograph" says so, so that no screen shows an older picture as the one just
/// made: at once when it cannot be taken (false), else when the failed write is collected.
bool replacePhotographOfScene(petal::Node* scene, const char* fileName, petal::PngFormat format);

/// A new sprite (autoreleased, unplaced) of picture `fileName` of the writable directory, read
/// afresh from the file (a texture cached under its path is dropped first). Null when the file
/// is missing; when it is refused unread (ZukFile.h: not a regular file, no permission, a picture
/// far larger than the window), which a Warning under "ZukFile" says; and when it is there but
/// does not decode to a picture (truncated, empty, not a PNG): a Warning under
/// "ScreenPhotograph" then says it is not shown.
petal::Sprite* loadPhotograph(const char* fileName);
