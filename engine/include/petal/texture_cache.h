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
#include <string>
#include <string_view>

#include "petal/ref_ptr.h"
#include "petal/texture.h"
#include "petal/texture_atlas.h"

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
    /// The cached texture for `nameOrPath`, or null when it is not loaded. Never reads a file.
    Texture* find(std::string_view nameOrPath) const;
    /// Lets go of the texture of `nameOrPath`, if cached.
    void remove(std::string_view nameOrPath);
    /// Lets go of every texture.
    void removeAll();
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

    TextureAtlas atlas_;
    std::map<std::string, RefPtr<Texture>, std::less<>> textures_;  // by full path
    RefPtr<Texture> standIn_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace petal
