/*
 * Packs small pictures onto shared GL pages, so that several textures can draw from one GL
 * texture. A finished picture is uploaded at once, while one still being decoded gets its place
 * reserved and its job handed to the new texture. Both ways go through pageWithRoom, which first
 * drops spare pages, then looks for room among pages of the current context and the wanted filter,
 * and makes a page when none will do. Null means the picture got no place here, and TextureCache
 * then makes it a texture of its own.
 */
#include "petal/texture_atlas.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "petal/log.h"
#include "petal/renderer.h"
#include "render/atlas_page.h"
#include "render/gl_objects.h"
#include "render/pixel_ops.h"

namespace petal {

namespace {
// Pages of one sampling there may be before a new picture goes into a page in flight.
constexpr int kPagesBeforeWaiting = 1;
}  // namespace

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
    AtlasPage* page = pageWithRoom(image.width(), image.height(), filter, x, y);
    if (page == nullptr) {
        return nullptr;
    }
    const bool opaque = page->uploadAt(image, x, y, false);
    // The upload above takes the picture as it came; this premultiplied copy serves just to
    // measure the content rectangle.
    Image premultiplied = image;
    pixel_ops::premultiply(premultiplied);
    return Texture::createInPage(page, x, y, image.width(), image.height(), opaque,
                                 pixel_ops::opaqueRects(image, 1, Texture::kSmallestOpaqueRect),
                                 pixel_ops::contentRect(premultiplied), nullptr);
}

Texture* TextureAtlas::addLoading(std::shared_ptr<PictureJob> job, int width, int height,
                                  TextureFilter filter) {
    if (!takes(width, height) || gl_objects::currentContextId() == 0) {
        return nullptr;
    }
    int x = 0;
    int y = 0;
    AtlasPage* page = pageWithRoom(width, height, filter, x, y);
    if (page == nullptr) {
        return nullptr;
    }
    // No pixels are known yet, so the texture starts as not opaque, without opaque rectangles and
    // with the whole picture as content: 40 x 30 gives {0, 0, 40, 30}.
    return Texture::createInPage(page, x, y, width, height, false, {}, {0, 0, width, height},
                                 std::move(job));
}

// The side of a new page in the current context: GL's limit may be below ours.
int TextureAtlas::pageSideHere() const {
    // With a page side of 2048 and a limit of 1024 the result is 1024. If the query writes nothing
    // the side is 0, and pageWithRoom turns the picture away.
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    return std::min(pageSide_, static_cast<int>(limit));
}

AtlasPage* TextureAtlas::pageWithRoom(int width, int height, TextureFilter filter, int& x, int& y) {
    const uint64_t context = gl_objects::currentContextId();
    // Pages of contexts gone or elsewhere are no use here; their pictures keep them alive.
    std::erase_if(pages_, [context](const RefPtr<AtlasPage>& page) {
        return page->contextId() != context && page->slots() == 0;
    });
    // Keeps the first empty page of this context and filter and drops the others. exchange returns
    // the old value, so three empty pages answer false, true, true.
    bool keptEmpty = false;
    std::erase_if(pages_, [&](const RefPtr<AtlasPage>& page) {
        if (page->contextId() != context || page->filter() != filter || page->slots() > 0) {
            return false;
        }
        return std::exchange(keptEmpty, true);
    });
    const Renderer* renderer = Renderer::current();
    const auto inFlight = [renderer](const AtlasPage& page) {
        return renderer != nullptr && renderer->isTextureInFlight(page.glName());
    };
    // Pages no drawing in flight samples first; then one new page, rather than an upload that
    // waits; past that, a page in flight (the upload waits).
    int pagesOfFilter = 0;
    for (const RefPtr<AtlasPage>& page : pages_) {
        if (page->contextId() == context && page->filter() == filter) {
            ++pagesOfFilter;
            if (!inFlight(*page) && page->reserve(width, height, x, y)) {
                return page.get();
            }
        }
    }
    const int side = pageSideHere();
    // The picture needs its extruded border on both sides, so one that fails here would not fit an
    // empty new page either.
    if (width + 2 * AtlasPage::kExtrusion > side || height + 2 * AtlasPage::kExtrusion > side) {
        return nullptr;
    }
    // With no page or one page of this filter a new page is made straight away. From two on, pages
    // in flight are tried first, and a new page is made only if they are full as well.
    if (pagesOfFilter > kPagesBeforeWaiting) {
        for (const RefPtr<AtlasPage>& page : pages_) {
            if (page->contextId() == context && page->filter() == filter &&
                page->reserve(width, height, x, y)) {
                return page.get();
            }
        }
    }
    AtlasPage* page = AtlasPage::create(side, filter);
    if (page == nullptr) {
        logWarning("petal.atlas", "a %d x %d page cannot be made", side, side);
        return nullptr;
    }
    pages_.emplace_back(page);
    return page->reserve(width, height, x, y) ? page : nullptr;
}

void TextureAtlas::keepEmptyPage(TextureFilter filter) {
    const uint64_t context = gl_objects::currentContextId();
    const bool hasOne =
        std::any_of(pages_.begin(), pages_.end(), [&](const RefPtr<AtlasPage>& page) {
            return page->contextId() == context && page->filter() == filter && page->slots() == 0;
        });
    // Without a context there is no GL to make a page in. An empty page already at hand is enough,
    // so repeated calls do not pile pages up.
    if (context == 0 || hasOne) {
        return;
    }
    if (AtlasPage* page = AtlasPage::create(pageSideHere(), filter)) {
        pages_.emplace_back(page);
    }
}

AtlasStats TextureAtlas::stats() const {
    AtlasStats stats;
    for (const RefPtr<AtlasPage>& page : pages_) {
        ++stats.pages;
        stats.pictures += page->slots();
        // Widened before multiplying, so the product is not computed in int.
        stats.pageTexels += int64_t{page->side()} * page->side();
        stats.usedTexels += page->heldTexels();
    }
    return stats;
}

}  // namespace petal
