// ZukFile.h - whether a picture file of the writable directory may be read and decoded.
//
// The pictures the game keeps there (the painted nails, the photograph) are decoded only after
// this check. The file is opened without blocking and its type checked on what was opened
// (petal/file_utils.h), so a named pipe, a directory or a device standing under a picture's name
// is refused, never waited on; then its PNG header is read for the picture's size, and a picture
// more than twice the window's size a side (in design units, one pixel each) is refused without
// being decoded: the game writes these pictures at the window's size, and a legal PNG of
// 8192 x 4096 takes seconds to decode for a picture never shown whole. A file whose start is no
// PNG header passes: the decoder refuses it and its caller says so. Each refusal logs one Warning
// under "ZukFile" with the reason; a missing file is quiet (there is none before the first
// painting). A photograph still being written in the background, whose pixels the texture cache
// holds (petal/texture_cache.h), passes at once: it is shown from those pixels, and checking the
// file would wait for the write.
#pragma once

#include <string>

/// True when `path` (a picture file of the writable directory) may be decoded: see the file
/// comment.
bool ZukCanReadPicture(const std::string& path);
