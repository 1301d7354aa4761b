// petal/texture_cache.h - textures loaded from image files, once per file.
//
// `load(name)` finds the file through FileUtils (a bare asset name under the asset root, or an
// absolute path inside the asset root or the writable directory), decodes it and keeps the
// texture under the file's full path, so the same file asked for by name or by path is one
// texture. A missing or damaged file gives the stand-in, a 64 x 64 checkerboard, so the sprite or
// button of a lost picture still shows and still takes taps; each such name is logged once, and
// nothing is kept for it, so a later load tries the disk again.
//
// Pictures small enough to share a GL texture are drawn from the cache's atlas pages
// (petal/texture_atlas.h), packed as they are loaded; larger ones have a texture of their own.
//
// Decoding runs on worker threads: load() reads the file and its header and gives a texture of
// the right size at once, whose pixels follow (Texture::isLoading): a texture waits for them
// when it is first drawn, and sends with them all the others decoded by then. Before each
// frame's drawing the director sends those decoded so far (sendReadyLoads), as a render texture
// does before it is drawn into, so that uploads come before drawings that sample their pages;
// a picture nothing draws yet (a hidden panel) never holds a frame up. Pictures decoded lately are
// remembered by file and content (render/recent_pictures.h) across removeAll(), so that a screen
// asking for what the screen before it had, or for a photograph just written (rememberPicture),
// decodes nothing. A photograph whose file is still being written in the background
// (rememberUnwrittenPicture) is shown from its pixels without waiting for the file.
//
// `removeAll()` lets go of every texture: those still used by sprites stay alive through the
// sprites' references, and the next load of the same file reads it from disk again (a file
// rewritten under the same name shows its new content). `discardShared()` also destroys the
// shared cache object; the next `shared()` makes a new one.
//
// Not thread-safe; used from the thread that runs the director.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "petal/png_codec.h"
#include "petal/ref_ptr.h"
#include "petal/texture.h"
#include "petal/texture_atlas.h"

#include <memory>

namespace petal {

class TextureCache {
  public:
    /// The shared cache, made on first use.
    static TextureCache& shared();
    /// Destroys the shared cache (after removeAll); the next shared() makes a new one.
    static void discardShared();

    /// A private cache (tests).
    TextureCache() = default;
    ~TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of image file `nameOrPath`, loaded on the first request; never null. An
    /// unreadable file gives standIn() (a Warning the first time for each name). The cache keeps a
    /// reference; the caller gets none of its own (retain it, or hand it to a sprite).
    Texture* load(std::string_view nameOrPath);
    /// Starts decoding image file `nameOrPath` on a worker without making a texture, so that a
    /// load of it soon after (on this screen or the next, see recent_pictures) finds its pixels
    /// ready. Nothing when it is loaded or decoded already, missing, or not a PNG of a size an
    /// image may have (the load that follows says what is wrong). Reads the file. For a picture
    /// that goes into the atlas, also keeps an empty page waiting for it (keepEmptyPage).
    void prefetch(std::string_view nameOrPath);
    /// The cached texture for `nameOrPath`, or null when it is not loaded. Never reads a file.
    Texture* find(std::string_view nameOrPath) const;
    /// Lets go of the texture of `nameOrPath`, if cached.
    void remove(std::string_view nameOrPath);
    /// Lets go of every texture (the decoded pixels of lately loaded files stay remembered).
    void removeAll();
    /// For a screen that goes back to the one before it: the pictures that screen loaded stay
    /// remembered through the next removeAll(), as this screen's own do, so that going back
    /// decodes none of them again.
    void keepLastScreensPictures();
    /// Waits for the pictures still decoding and sends them to GL (needs a current context;
    /// without one they wait for the next call).
    void finishLoads();
    /// Sends to GL the pictures whose decode is done, waiting for none.
    void sendReadyLoads();
    /// Picture files this process has set out to decode so far (every cache together).
    static int64_t filesDecoded();
    /// File `nameOrPath` (as load() takes it) now holds `fileBytes`, encoded from `pixels`
    /// (straight alpha) in `format`: a later load of it takes the pixels the file decodes to (RGB:
    /// flattened onto black) without decoding. Drops the texture cached for it.
    void rememberPicture(std::string_view nameOrPath, std::span<const uint8_t> fileBytes,
                         const Image& pixels, PngFormat format);
    /// File `nameOrPath` (as load() takes it) is being written in the background
    /// (FileUtils::writeBytesLater) with bytes encoded from `pixels` (straight alpha) in
    /// `format`: while that write is pending, load() takes the pixels the file decodes to without
    /// reading the file. `pixels` are only read, so the write may encode a copy of them. Drops
    /// the texture cached for it. Returns the ticket to give unwrittenPictureSettled when the
    /// write is collected (0, nothing kept, for an empty picture or a file with no write pending).
    uint64_t rememberUnwrittenPicture(std::string_view nameOrPath, Image pixels, PngFormat format);
    /// The write of picture `ticket` ended: its file holds `fileBytes`, so that later loads of
    /// those bytes take its pixels; with no bytes it was not written and the pixels are let go.
    static void unwrittenPictureSettled(uint64_t ticket, std::span<const uint8_t> fileBytes);
    /// True when load(nameOrPath) would take the pixels of a picture still being written. Never
    /// reads a file.
    bool holdsUnwrittenPicture(std::string_view nameOrPath) const;
    /// Number of textures held (the stand-in not counted).
    size_t count() const { return textures_.size(); }
    /// What the atlas pages of the cache hold.
    AtlasStats atlasStats() const { return atlas_.stats(); }
    /// The checkerboard drawn for a picture that cannot be loaded.
    Texture* standIn();
    /// True when `texture` is that checkerboard (never makes it).
    bool isStandIn(const Texture* texture) const {
        return texture != nullptr && texture == standIn_.get();
    }

  private:
    Texture* standInFor(std::string_view name, const char* why);
    Texture* loadUnwritten(std::string_view nameOrPath);
    Texture* addLoading(const std::string& path, std::shared_ptr<PictureJob> job, int width,
                        int height);

    TextureAtlas atlas_;
    std::map<std::string, RefPtr<Texture>, std::less<>> textures_;  // by full path
    RefPtr<Texture> standIn_;
    std::set<std::string, std::less<>> reported_;
    void forgetFailedLoads();
    struct Loading {
        std::string path;
        const Texture* texture = nullptr;  // as cached under path (compared, never used)
        std::shared_ptr<PictureJob> job;
    };
    std::vector<Loading> loading_;  // loaded, decode not yet seen done
};

}  // namespace petal
