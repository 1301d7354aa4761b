#include "render/atlas_page.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

#include "petal/renderer.h"
#include "render/gl_objects.h"
#include "render/pixel_ops.h"
#include "render/texture_binding.h"

namespace petal {

AtlasPage* AtlasPage::create(int side, TextureFilter filter) {
    const uint64_t context = gl_objects::currentContextId();
    if (context == 0 || side <= 2 * kExtrusion) {
        return nullptr;
    }
    const texture_binding::Restorer restore;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    texture_binding::setBoundParameters(filter);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return nullptr;
    }
    auto* page = new AtlasPage();
    page->glName_ = name;
    page->contextId_ = context;
    page->filter_ = filter;
    page->side_ = side;
    page->skyline_.push_back({0, 0, side});
    return autoreleased(page);
}

AtlasPage::~AtlasPage() {
    gl_objects::releaseTexture(contextId_, glName_);
}

// The lowest row a block of `width` x `height` can start on with its left edge at the start of
// `segment`, false when it would stick out of the page.
bool AtlasPage::lowestFit(size_t segment, int width, int height, int& y) const {
    if (skyline_[segment].x + width > side_) {
        return false;
    }
    y = 0;
    int left = width;
    for (size_t s = segment; left > 0; ++s) {
        if (s == skyline_.size()) {
            return false;
        }
        y = std::max(y, skyline_[s].y);
        if (y + height > side_) {
            return false;
        }
        left -= skyline_[s].width;
    }
    return true;
}

// The skyline over `width` texels from the start of `segment` now ends at row `top`.
void AtlasPage::raise(size_t segment, int width, int top) {
    const int x = skyline_[segment].x;
    skyline_.insert(skyline_.begin() + static_cast<std::ptrdiff_t>(segment), {x, top, width});
    const int end = x + width;
    size_t next = segment + 1;
    while (next < skyline_.size() && skyline_[next].x < end) {
        Segment& covered = skyline_[next];
        const int overlap = end - covered.x;
        if (overlap >= covered.width) {
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(next));
        } else {
            covered.x += overlap;
            covered.width -= overlap;
            break;
        }
    }
    // Neighbours at one height are one segment.
    for (size_t s = 0; s + 1 < skyline_.size();) {
        if (skyline_[s].y == skyline_[s + 1].y) {
            skyline_[s].width += skyline_[s + 1].width;
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(s + 1));
        } else {
            ++s;
        }
    }
}

// Takes the smallest freed block that holds `width` x `height`; what is left of it to the right
// and below stays free, cut so that the larger leftover is as large as it can be.
bool AtlasPage::reuseFreed(int width, int height, int& x, int& y) {
    size_t best = freed_.size();
    for (size_t b = 0; b < freed_.size(); ++b) {
        const Block& block = freed_[b];
        if (block.width >= width && block.height >= height &&
            (best == freed_.size() || int64_t{block.width} * block.height <
                                          int64_t{freed_[best].width} * freed_[best].height)) {
            best = b;
        }
    }
    if (best == freed_.size()) {
        return false;
    }
    const Block block = freed_[best];
    freed_.erase(freed_.begin() + static_cast<std::ptrdiff_t>(best));
    x = block.x;
    y = block.y;
    const int rightWide = block.width - width;
    const int belowHigh = block.height - height;
    const bool tallRight = rightWide > belowHigh;
    const Block right{block.x + width, block.y, rightWide, tallRight ? block.height : height};
    const Block below{block.x, block.y + height, tallRight ? width : block.width, belowHigh};
    for (const Block& rest : {right, below}) {
        if (rest.width > 0 && rest.height > 0) {
            freed_.push_back(rest);
        }
    }
    return true;
}

// Room on the skyline as low as it goes (then on the narrowest segment), raised over it.
bool AtlasPage::placeOnSkyline(int width, int height, int& x, int& y) {
    size_t best = skyline_.size();
    int bestTop = side_ + 1;
    int bestWidth = 0;
    for (size_t s = 0; s < skyline_.size(); ++s) {
        int row = 0;
        if (lowestFit(s, width, height, row) &&
            (row + height < bestTop ||
             (row + height == bestTop && skyline_[s].width < bestWidth))) {
            best = s;
            bestTop = row + height;
            bestWidth = skyline_[s].width;
        }
    }
    if (best == skyline_.size()) {
        return false;
    }
    x = skyline_[best].x;
    y = bestTop - height;
    raise(best, width, bestTop);
    return true;
}

bool AtlasPage::reserve(int width, int height, int& x, int& y) {
    const int blockWidth = width + 2 * kExtrusion;
    const int blockHeight = height + 2 * kExtrusion;
    int left = 0;
    int top = 0;
    if (!reuseFreed(blockWidth, blockHeight, left, top) &&
        !placeOnSkyline(blockWidth, blockHeight, left, top)) {
        return false;
    }
    x = left + kExtrusion;
    y = top + kExtrusion;
    return true;
}

// Sends the picture with its extruded border (copies of its edges), the block's top-left texel
// kExtrusion up and left of (x, y).
bool AtlasPage::uploadAt(const Image& image, int x, int y, bool premultiplied) {
    const int wide = image.width();
    const int high = image.height();
    Image block = Image::blank(wide + 2 * kExtrusion, high + 2 * kExtrusion);
    const uint8_t* source = image.pixels().data();
    for (int row = 0; row < block.height(); ++row) {
        const int from = std::clamp(row - kExtrusion, 0, high - 1);
        const uint8_t* line = source + static_cast<size_t>(from) * image.rowBytes();
        uint8_t* out = block.mutableData() + static_cast<size_t>(row) * block.rowBytes();
        for (int e = 0; e < kExtrusion; ++e) {
            std::memcpy(out + e * 4, line, 4);
            std::memcpy(out + (kExtrusion + wide + e) * 4, line + (wide - 1) * 4, 4);
        }
        std::memcpy(out + kExtrusion * 4, line, image.rowBytes());
    }
    const bool opaque = !premultiplied && pixel_ops::premultiply(block);
    // Quads already queued from this page must be drawn with what it held when they were made.
    if (Renderer* renderer = Renderer::current()) {
        renderer->sendDrawingsOf(glName_);
        if (renderer->isTextureInFlight(glName_)) {
            renderer->countSyncCall("an upload into an atlas page in use");
        }
    }
    const texture_binding::Restorer restore;
    glBindTexture(GL_TEXTURE_2D, glName_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x - kExtrusion, y - kExtrusion, block.width(), block.height(),
                    GL_RGBA, GL_UNSIGNED_BYTE, block.pixels().data());
    return opaque;
}

Image AtlasPage::readBack(int x, int y, int width, int height) const {
    Image image = Image::blank(width, height);
    if (image.isEmpty() || gl_objects::currentContextId() != contextId_) {
        return Image();
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    bool complete = false;
    {
        const texture_binding::FramebufferOver over(glName_);
        complete = over.isComplete();
        if (complete) {
            // A texture's row 0 is the framebuffer's row 0: the rows come out in the image's order.
            if (Renderer* renderer = Renderer::current()) {
                renderer->countReadBack("an atlas page's read-back");
            }
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.mutableData());
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    return complete ? image : Image();
}

void AtlasPage::holdSlot(int width, int height) {
    ++slots_;
    heldTexels_ += int64_t{width} * height;
}

void AtlasPage::dropSlot(int x, int y, int width, int height) {
    --slots_;
    heldTexels_ -= int64_t{width} * height;
    if (slots_ == 0) {
        skyline_.assign(1, {0, 0, side_});
        freed_.clear();
    } else {
        freed_.push_back(
            {x - kExtrusion, y - kExtrusion, width + 2 * kExtrusion, height + 2 * kExtrusion});
    }
}

}  // namespace petal
