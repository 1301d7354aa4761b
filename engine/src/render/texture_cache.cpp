/*
 * Turns image names into textures and keeps one texture for each path. A load looks first for a
 * file still being written, then for a cached texture, and last reads the file, taking a
 * remembered decode job or starting one. The texture exists before its pixels do: it goes into the
 * atlas, or stands alone when the atlas declines it, and is filled in by finishLoads or
 * sendReadyLoads. Those two also drop textures whose decode failed. Files that cannot be used get
 * a shared checkerboard, which is not cached under their path.
 */
#include "petal/texture_cache.h"

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "petal/file_utils.h"
#include "petal/image.h"
#include "petal/log.h"
#include "petal/png_codec.h"
#include "render/picture_jobs.h"
#include "render/pixel_ops.h"
#include "render/recent_pictures.h"

namespace petal {
namespace {

// The size a PNG's header gives, when it is one an image may have (petal/image.h).
bool usablePngSize(std::span<const uint8_t> bytes, int& width, int& height) {
    // readPngSize has to come first, since it fills in the width and height the other checks read.
    // The pixel count is computed in 64 bits so that two large sides cannot overflow int.
    return readPngSize(bytes, width, height) && width <= kMaxImageSide && height <= kMaxImageSide &&
           int64_t{width} * height <= kMaxImagePixels;
}

// `bytes` of file `path` decoded on a worker, remembered among the recent pictures.
std::shared_ptr<PictureJob> startDecode(const std::string& path, std::span<const uint8_t> bytes,
                                        int width, int height) {
    // The worker gets its own copy of the bytes, because the caller's buffer may be gone before
    // the decode is done.
    std::shared_ptr<PictureJob> job =
        picture_jobs::decodeLater(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // The last argument is the decoded size at four bytes a pixel: 1024 x 512 gives 2,097,152.
    recent_pictures::keep(path, bytes, job, int64_t{width} * height * 4);
    return job;
}

// The path a texture of `nameOrPath` is cached under; a file being written is not waited for.
std::string cachedPathOf(std::string_view nameOrPath) {
    const FileUtils& files = FileUtils::shared();
    std::string pending = files.pendingWriteFor(nameOrPath);
    return pending.empty() ? files.fullPathFor(nameOrPath) : pending;
}

constexpr const char* kTag = "petal.texturecache";
constexpr int kStandInSide = 64;  // magenta and black: plainly not a picture, big enough to tap

// Both shared and discardShared go through this one pointer, so a cache that was discarded is made
// afresh at the next use.
std::unique_ptr<TextureCache>& sharedCache() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}

}  // namespace

TextureCache& TextureCache::shared() {
    if (!sharedCache()) {
        sharedCache() = std::make_unique<TextureCache>();
    }
    return *sharedCache();
}

// References obtained from shared before this call are no longer valid after it. removeAll runs
// first because it also moves the recent pictures on a generation, which destroying the cache
// alone would not do here.
void TextureCache::discardShared() {
    if (sharedCache()) {
        sharedCache()->removeAll();
        sharedCache().reset();
    }
}

// Starts the decode without making a texture; a later load of the same bytes can pick up the job.
// Missing, unusable and already cached files are passed over silently, leaving the warning to
// load.
void TextureCache::prefetch(std::string_view nameOrPath) {
    const FileUtils& files = FileUtils::shared();
    if (!files.pendingWriteFor(nameOrPath).empty()) {
        return;  // being written: reading it would wait for the write
    }
    const std::string path = files.fullPathFor(nameOrPath);
    if (path.empty() || textures_.contains(path)) {
        return;
    }
    const std::vector<uint8_t> bytes = files.readBytes(path);
    int width = 0;
    int height = 0;
    if (!usablePngSize(bytes, width, height)) {
        return;
    }
    if (recent_pictures::find(path, bytes) == nullptr) {
        (void)startDecode(path, bytes, width, height);
    }
    // An empty page made now spares the later load from making one.
    if (TextureAtlas::takes(width, height)) {
        atlas_.keepEmptyPage();
    }
}

Texture* TextureCache::load(std::string_view nameOrPath) {
    // Tried before the file is looked up, so that a picture whose pixels are still in memory need
    // not wait for its write.
    if (Texture* unwritten = loadUnwritten(nameOrPath)) {
        return unwritten;
    }
    const FileUtils& files = FileUtils::shared();
    const std::string path = files.fullPathFor(nameOrPath);
    if (path.empty()) {
        return standInFor(nameOrPath, "no such image file");
    }
    // A cached texture is returned without reading the file again, so a changed file shows up only
    // after remove or removeAll.
    if (auto found = textures_.find(path); found != textures_.end()) {
        return found->second.get();
    }
    const std::vector<uint8_t> bytes = files.readBytes(path);
    int width = 0;
    int height = 0;
    if (!usablePngSize(bytes, width, height)) {
        (void)decodePng(bytes, path);  // logs what is wrong with it
        return standInFor(path, "not usable as a texture");
    }
    // Looked up by path and bytes together, which is why the file is read even when its picture
    // may be remembered.
    std::shared_ptr<PictureJob> job = recent_pictures::find(path, bytes);
    if (job == nullptr) {
        job = startDecode(path, bytes, width, height);
    }
    return addLoading(path, std::move(job), width, height);
}

// The texture of a file still being written, from the pixels it is written from; null when it
// is not being written or those pixels are not remembered (the load then waits for the file).
Texture* TextureCache::loadUnwritten(std::string_view nameOrPath) {
    const std::string path = FileUtils::shared().pendingWriteFor(nameOrPath);
    if (path.empty()) {
        return nullptr;
    }
    if (auto found = textures_.find(path); found != textures_.end()) {
        return found->second.get();
    }
    int width = 0;
    int height = 0;
    // There is no file header to read yet, so the size comes from the remembered picture.
    std::shared_ptr<PictureJob> job = recent_pictures::findUnwritten(path, width, height);
    return job != nullptr ? addLoading(path, std::move(job), width, height) : nullptr;
}

// Callers have already looked for the path in textures_; emplace would leave an existing entry as
// it is. The job is shared by the texture and loading_, where forgetFailedLoads later checks how
// it ended.
Texture* TextureCache::addLoading(const std::string& path, std::shared_ptr<PictureJob> job,
                                  int width, int height) {
    Texture* texture = atlas_.addLoading(job, width, height);
    if (texture == nullptr) {
        texture = Texture::createLoading(job, width, height, path);
    }
    texture->name_ = path;
    loading_.push_back({path, texture, job});
    textures_.emplace(path, RefPtr<Texture>(texture));
    return texture;
}

Texture* TextureCache::standIn() {
    if (!standIn_) {
        standIn_ = RefPtr<Texture>(
            Texture::createWithImage(pixel_ops::checkerboard(kStandInSide, kStandInSide)));
    }
    return standIn_.get();
}

// Warns once for each name during the life of this cache, since removeAll leaves reported_ alone.
// The next load of the name tries the file again.
Texture* TextureCache::standInFor(std::string_view name, const char* why) {
    if (!reported_.contains(name)) {
        reported_.emplace(name);
        logWarning(kTag, "load: %.*s: %s; drawing a %dx%d checkerboard in its place",
                   static_cast<int>(name.size()), name.data(), why, kStandInSide, kStandInSide);
    }
    return standIn();
}

// Never starts a load: a picture that is not cached, or was replaced by the checkerboard, gives
// null.
Texture* TextureCache::find(std::string_view nameOrPath) const {
    const std::string path = cachedPathOf(nameOrPath);
    const auto found = textures_.find(path);
    return found != textures_.end() ? found->second.get() : nullptr;
}

// Drops the cached texture but neither its entry in loading_ nor the remembered decode, so a load
// of the same bytes may not need to decode again.
void TextureCache::remove(std::string_view nameOrPath) {
    const std::string path = cachedPathOf(nameOrPath);
    if (const auto found = textures_.find(path); found != textures_.end()) {
        textures_.erase(found);
    }
}

void TextureCache::removeAll() {
    loading_.clear();
    textures_.clear();
    standIn_ = RefPtr<Texture>();
    recent_pictures::nextGeneration();
}

void TextureCache::keepLastScreensPictures() {
    recent_pictures::keepLastGeneration();
}

void TextureCache::finishLoads() {
    Texture::finishAllLoading(false);
    forgetFailedLoads();
}

// Counts decodes from when they start, so one still running is included.
int64_t TextureCache::filesDecoded() {
    return picture_jobs::decodesStarted();
}

void TextureCache::sendReadyLoads() {
    Texture::finishAllLoading(true);
    forgetFailedLoads();
}

// A picture that could not be decoded is not kept: a later load reads the file again.
void TextureCache::forgetFailedLoads() {
    std::erase_if(loading_, [this](const Loading& load) {
        // Asked before wait, so that collecting results does not block on a running decode; such
        // loads stay listed for the next call.
        if (!picture_jobs::isDone(load.job)) {
            return false;
        }
        if (picture_jobs::wait(load.job).pixels.isEmpty()) {
            // The path may hold a newer texture by now: after load, remove and load again, the
            // first job's failure must not throw out the second texture.
            if (const auto found = textures_.find(load.path);
                found != textures_.end() && found->second.get() == load.texture) {
                textures_.erase(found);
            }
        }
        return true;
    });
}

void TextureCache::rememberPicture(std::string_view nameOrPath, std::span<const uint8_t> fileBytes,
                                   const Image& pixels, PngFormat format) {
    const std::string path = FileUtils::shared().fullPathFor(nameOrPath);
    int width = 0;
    int height = 0;
    if (path.empty() || pixels.isEmpty() || !readPngSize(fileBytes, width, height) ||
        width != pixels.width() || height != pixels.height()) {
        return;
    }
    // Without this the next load would return the texture of the old picture.
    remove(path);
    recent_pictures::keep(path, fileBytes, picture_jobs::prepareLater(pixels, format),
                          int64_t{width} * height * 4);
}

// Returns the ticket to pass to unwrittenPictureSettled once the write is over, or 0 when no write
// is pending or there are no pixels.
uint64_t TextureCache::rememberUnwrittenPicture(std::string_view nameOrPath, Image pixels,
                                                PngFormat format) {
    const std::string path = FileUtils::shared().pendingWriteFor(nameOrPath);
    if (path.empty() || pixels.isEmpty()) {
        return 0;
    }
    remove(path);
    // Read before the move below, which may leave the image empty.
    const int width = pixels.width();
    const int height = pixels.height();
    return recent_pictures::keepUnwritten(
        path, picture_jobs::prepareLater(std::move(pixels), format), width, height);
}

void TextureCache::unwrittenPictureSettled(uint64_t ticket, std::span<const uint8_t> fileBytes) {
    recent_pictures::settle(ticket, fileBytes);
}

// Checks the same two places loadUnwritten draws on, so true means a load could be served without
// waiting for the write.
bool TextureCache::holdsUnwrittenPicture(std::string_view nameOrPath) const {
    const std::string path = FileUtils::shared().pendingWriteFor(nameOrPath);
    int width = 0;
    int height = 0;
    return !path.empty() && (textures_.contains(path) ||
                             recent_pictures::findUnwritten(path, width, height) != nullptr);
}

}  // namespace petal
