// Internal: the pictures decoded lately, by file and content, so that a screen that asks for a
// file the screen before it had (or that a photograph has just written) is not decoded again.
//
// Each picture is kept under its file's full path with the size and CRC-32 of the bytes it was
// decoded from: a file rewritten since is a miss. A picture whose file is still being written
// (FileUtils::writeBytesLater) is kept unwritten, by path alone, with a ticket: find misses it,
// findUnwritten gives it, and once the write is collected settle gives it the bytes written (or
// lets go of it when there are none). The texture cache starts a new generation
// each time it lets go of its textures (a screen change) after something was asked for; a
// picture not asked for in this generation or the one before is let go of then, and the least
// lately asked for go first past kMostBytes.
// Process-wide, used from the thread that runs the director.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace petal {

class PictureJob;

namespace recent_pictures {

/// Pixel bytes kept at the most.
inline constexpr int64_t kMostBytes = int64_t{160} << 20;

/// The picture decoded (or being decoded) from `bytes` of file `path`, or null.
std::shared_ptr<PictureJob> find(const std::string& path, std::span<const uint8_t> bytes);
/// Keeps `job` as the picture of `bytes` of file `path`, in place of an older one of the path;
/// `pixelBytes` is what its pixels take (width x height x 4).
void keep(const std::string& path, std::span<const uint8_t> bytes, std::shared_ptr<PictureJob> job,
          int64_t pixelBytes);
/// Keeps `job` as the picture of file `path` (`width` x `height`) while the file is being
/// written, in place of any older one of the path. Returns its ticket for settle.
uint64_t keepUnwritten(const std::string& path, std::shared_ptr<PictureJob> job, int width,
                       int height);
/// The unwritten picture of file `path` and its size, or null.
std::shared_ptr<PictureJob> findUnwritten(const std::string& path, int& width, int& height);
/// The file of the unwritten picture `ticket` now holds `bytes`; with none, it was not written
/// and the picture goes. Nothing when that picture was let go of or replaced meanwhile.
void settle(uint64_t ticket, std::span<const uint8_t> bytes);
/// Starts a new generation (see the file comment).
void nextGeneration();
/// The pictures asked for in the generation before this one count as asked for in this one too:
/// the screen now building goes back to the one before it, which then finds them.
void keepLastGeneration();
/// Pictures kept now (tests).
int count();

}  // namespace recent_pictures
}  // namespace petal
