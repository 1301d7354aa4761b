#include "petal/texture_atlas.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "petal/log.h"
#include "render/atlas_page.h"
#include "render/gl_objects.h"
#include "render/pixel_ops.h"

namespace petal {

TextureAtlas::TextureAtlas(int pageSide) : pageSide_(pageSide) {}

TextureAtlas::~TextureAtlas() = default;

bool TextureAtlas::takes(int width, int height) {
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

Texture* TextureAtlas::add(const Image& image, TextureFilter filter) {
    if (!takes(image.width(), image.height()) || gl_objects::currentContextId() == 0) {
        return nullptr;
    }
    int x = 0;
    int y = 0;
    bool opaque = false;
    AtlasPage* page = pageWithRoom(image, filter, x, y, opaque);
    if (page == nullptr) {
        return nullptr;
    }
    return Texture::createInPage(page, x, y, image.width(), image.height(), opaque,
                                 pixel_ops::opaqueRects(image, 1, Texture::kSmallestOpaqueRect));
}

AtlasPage* TextureAtlas::pageWithRoom(const Image& image, TextureFilter filter, int& x, int& y,
                                      bool& opaque) {
    const uint64_t context = gl_objects::currentContextId();
    // Pages of contexts gone or elsewhere are no use here; their pictures keep them alive.
    std::erase_if(pages_, [context](const RefPtr<AtlasPage>& page) {
        return page->contextId() != context && page->slots() == 0;
    });
    bool keptEmpty = false;
    std::erase_if(pages_, [&](const RefPtr<AtlasPage>& page) {
        if (page->contextId() != context || page->filter() != filter || page->slots() > 0) {
            return false;
        }
        return std::exchange(keptEmpty, true);
    });
    for (const RefPtr<AtlasPage>& page : pages_) {
        if (page->contextId() == context && page->filter() == filter &&
            page->add(image, x, y, opaque)) {
            return page.get();
        }
    }
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    const int side = std::min(pageSide_, static_cast<int>(limit));
    if (image.width() + 2 * AtlasPage::kExtrusion > side ||
        image.height() + 2 * AtlasPage::kExtrusion > side) {
        return nullptr;
    }
    AtlasPage* page = AtlasPage::create(side, filter);
    if (page == nullptr) {
        logWarning("petal.atlas", "a %d x %d page cannot be made", side, side);
        return nullptr;
    }
    pages_.emplace_back(page);
    return page->add(image, x, y, opaque) ? page : nullptr;
}

AtlasStats TextureAtlas::stats() const {
    AtlasStats stats;
    for (const RefPtr<AtlasPage>& page : pages_) {
        ++stats.pages;
        stats.pictures += page->slots();
        stats.pageTexels += int64_t{page->side()} * page->side();
        stats.usedTexels += page->heldTexels();
    }
    return stats;
}

}  // namespace petal
