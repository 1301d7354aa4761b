#include "petal/texture_cache.h"

#include <memory>

#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/png_codec.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.texturecache";
constexpr int kStandInSide = 64;
constexpr int kStandInSquare = 16;

// Magenta and black squares: plainly not a picture of the game, and big enough to tap.
Image checkerboard() {
    Image image = Image::blank(kStandInSide, kStandInSide);
    for (int y = 0; y < kStandInSide; ++y) {
        for (int x = 0; x < kStandInSide; ++x) {
            const bool light = ((x / kStandInSquare) + (y / kStandInSquare)) % 2 == 0;
            image.setPixel(x, y, light ? Color4B{255, 0, 255, 255} : Color4B{0, 0, 0, 255});
        }
    }
    return image;
}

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

void TextureCache::discardShared() {
    if (sharedCache()) {
        sharedCache()->removeAll();
        sharedCache().reset();
    }
}

Texture* TextureCache::load(std::string_view nameOrPath) {
    const FileUtils& files = FileUtils::shared();
    const std::string path = files.fullPathFor(nameOrPath);
    if (path.empty()) {
        return standInFor(nameOrPath, "no such image file");
    }
    if (auto found = textures_.find(path); found != textures_.end()) {
        return found->second.get();
    }
    const std::vector<uint8_t> bytes = files.readBytes(path);
    const Image image = decodePng(bytes, path);
    if (image.isEmpty()) {
        return standInFor(path, "not usable as a texture");
    }
    Texture* texture = atlas_.add(image);
    if (texture == nullptr) {
        texture = Texture::createWithImage(image);
    }
    textures_.emplace(path, RefPtr<Texture>(texture));
    return texture;
}

Texture* TextureCache::standIn() {
    if (!standIn_) {
        standIn_ = RefPtr<Texture>(Texture::createWithImage(checkerboard()));
    }
    return standIn_.get();
}

Texture* TextureCache::standInFor(std::string_view name, const char* why) {
    if (!reported_.contains(name)) {
        reported_.emplace(name);
        logWarning(kTag, "load: %.*s: %s; drawing a %dx%d checkerboard in its place",
                   static_cast<int>(name.size()), name.data(), why, kStandInSide, kStandInSide);
    }
    return standIn();
}

Texture* TextureCache::find(std::string_view nameOrPath) const {
    const std::string path = FileUtils::shared().fullPathFor(nameOrPath);
    const auto found = textures_.find(path);
    return found != textures_.end() ? found->second.get() : nullptr;
}

void TextureCache::remove(std::string_view nameOrPath) {
    const std::string path = FileUtils::shared().fullPathFor(nameOrPath);
    if (const auto found = textures_.find(path); found != textures_.end()) {
        textures_.erase(found);
    }
}

void TextureCache::removeAll() {
    textures_.clear();
    standIn_ = RefPtr<Texture>();
}

}  // namespace petal
