// Internal: pictures decoded on worker threads for the texture cache.
//
// decodeLater() hands a file's bytes to the first free worker, which decodes them, premultiplies
// the pixels and finds their opaque rectangles: everything a texture needs short of GL. wait()
// gives the result, running the job on the calling thread when no worker has started it, so that
// a caller that needs a picture now never waits behind others. Workers are started on first use,
// one fewer than the cores this process may run on (at most four); with one core there are none
// and every job runs in wait(). Nothing here logs or touches GL, so any thread may run a job.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "petal/image.h"
#include "petal/png_codec.h"
#include "petal/texture.h"

namespace petal {

/// A picture made ready for a texture: premultiplied pixels, rows as in the file.
struct DecodedPicture {
    Image pixels;                                 ///< empty when the bytes could not be decoded
    bool opaque = false;                          ///< every pixel opaque
    std::vector<Texture::TexelRect> opaqueRects;  ///< as Texture::opaqueRects
    Texture::TexelRect contentRect;               ///< as Texture::contentRect
    std::string error;                            ///< why the decode failed, else empty
};

class PictureJob;

namespace picture_jobs {

/// `bytes` decoded (and made ready) on a worker.
std::shared_ptr<PictureJob> decodeLater(std::vector<uint8_t> bytes);
/// How many decodeLater calls there have been.
int64_t decodesStarted();
/// The job's picture, once it is done; runs it here when no worker has started it yet.
const DecodedPicture& wait(const std::shared_ptr<PictureJob>& job);
/// True once the job's picture is ready (never waits).
bool isDone(const std::shared_ptr<PictureJob>& job);
/// `pixels` (straight alpha) made ready for a texture on this thread.
DecodedPicture prepare(Image pixels);
/// The picture a file encoded from `pixels` (straight alpha) in `savedAs` decodes to (RGB:
/// flattened onto black), made ready on a worker: `pixels` are only read there, so that a copy
/// of them may be encoded on another thread meanwhile.
std::shared_ptr<PictureJob> prepareLater(Image pixels, PngFormat savedAs);

}  // namespace picture_jobs
}  // namespace petal
