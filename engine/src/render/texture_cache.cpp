#include "petal/texture_cache.h"

#include <memory>

#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/png_codec.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.texturecache";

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
        logWarning(kTag, "load: %.*s: no such image file", static_cast<int>(nameOrPath.size()),
                   nameOrPath.data());
        return Texture::createEmpty();
    }
    if (auto found = textures_.find(path); found != textures_.end()) {
        return found->second.get();
    }
    const std::vector<uint8_t> bytes = files.readBytes(path);
    const Image image = decodePng(bytes, path);
    if (image.isEmpty()) {
        logWarning(kTag, "load: %s: not usable as a texture", path.c_str());
        return Texture::createEmpty();
    }
    Texture* texture = Texture::createWithImage(image);
    textures_.emplace(path, RefPtr<Texture>(texture));
    return texture;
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
}

}  // namespace petal
