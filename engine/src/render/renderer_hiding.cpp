// The renderer's hidden drawings (renderer.h, "Hidden drawings"): what a quad about to be batched
// covers with opaque pixels hides the quads queued under it, which are dropped or cut down to
// the part that still shows.
#include <algorithm>
#include <cmath>
#include <limits>

#include "petal/renderer.h"
#include "petal/texture.h"
#include "render/quad_shape.h"

namespace petal {
namespace {

using quad_shape::Box;

// Pixels this close to a box's edge count as on it: a pixel centre is half a pixel from any
// whole-pixel edge, so nothing this thin can hold one.
constexpr float kEdge = 1e-2f;
constexpr float kInfinite = std::numeric_limits<float>::infinity();

bool replacesOpaqueSource(BlendFunc blend) {
    return blend == BlendFunc::premultiplied() || blend == BlendFunc::straightAlpha();
}

// The whole pixels whose centres lie strictly inside c0 .. c1: first .. end (end excluded).
void centresWithin(float c0, float c1, float& first, float& end) {
    first = std::ceil(c0 - 0.5f + kEdge);
    end = std::floor(c1 - 0.5f - kEdge) + 1.0f;
}

// Where along one axis (pixels) a texture coordinate s = a + b x (in texels) stays within
// lo .. hi; the whole line when b is 0 and a lies within.
void rangeWhere(float a, float b, float lo, float hi, float& c0, float& c1) {
    if (b == 0.0f) {
        const bool within = a >= lo && a <= hi;
        c0 = within ? -kInfinite : kInfinite;
        c1 = within ? kInfinite : -kInfinite;
        return;
    }
    c0 = (lo - a) / b;
    c1 = (hi - a) / b;
    if (b < 0.0f) {
        std::swap(c0, c1);
    }
}

}  // namespace

// The boxes of whole pixels of the current target that `quad` (in the picture's own texture
// coordinates) writes with opaque texels, before the clip: its whole area for plain colour and
// the replace blend, else the texture's opaque rectangles as far as they are sampled from
// nothing else (half a texel in from an edge that is not the picture's own under smooth
// sampling). None unless the quad is an axis-aligned rectangle whose u runs along x and v
// along y.
int Renderer::opaqueBoxes(const Quad& quad, const Texture* texture, Box (&boxes)[4]) const {
    quad_shape::Rectangle shape;
    if (!quad_shape::asRectangle(quad, false, shape)) {
        return 0;
    }
    const RenderTarget target = currentTarget();
    const float toPixelsX = static_cast<float>(target.pixelsWide) / target.units.width;
    const float toPixelsY = static_cast<float>(target.pixelsHigh) / target.units.height;
    const Box extent{shape.box.x0 * toPixelsX, shape.box.y0 * toPixelsY, shape.box.x1 * toPixelsX,
                     shape.box.y1 * toPixelsY};
    const auto whole = [&](float c0, float c1, float d0, float d1, Box& out) {
        Box centres;
        centresWithin(std::max(c0, extent.x0), std::min(c1, extent.x1), centres.x0, centres.x1);
        centresWithin(std::max(d0, extent.y0), std::min(d1, extent.y1), centres.y0, centres.y1);
        out = centres;
        return !out.isEmpty();
    };
    if (texture == nullptr) {
        return whole(-kInfinite, kInfinite, -kInfinite, kInfinite, boxes[0]) ? 1 : 0;
    }
    const float wide = static_cast<float>(texture->pixelsWide());
    const float high = static_cast<float>(texture->pixelsHigh());
    // Texels of the picture along each axis of the target: s = a + b x, t = c + d y (pixels).
    const float across = (shape.box.y1 - shape.box.y0) * std::abs(shape.uy) * wide +
                         (shape.box.x1 - shape.box.x0) * std::abs(shape.vx) * high;
    if (across > 1e-3f) {
        return 0;  // turned: u changes along y or v along x
    }
    const float a = shape.u0 * wide;
    const float b = shape.ux * wide / toPixelsX;
    const float c = shape.v0 * high;
    const float d = shape.vy * high / toPixelsY;
    const float inward = texture->filter() == TextureFilter::Smooth ? 0.5f : 0.0f;
    // Beyond the picture's own edge a page holds copies of the edge texels for two texels; an
    // own texture clamps for ever.
    const float beyond = texture->isInAtlas() ? 1.5f : kInfinite;
    int count = 0;
    for (const Texture::TexelRect& rect : texture->opaqueRects()) {
        const float left = static_cast<float>(rect.x);
        const float right = static_cast<float>(rect.x + rect.width);
        const float top = static_cast<float>(rect.y);
        const float bottom = static_cast<float>(rect.y + rect.height);
        const float sLo = rect.x == 0 ? -beyond : left + inward;
        const float sHi =
            rect.x + rect.width == texture->pixelsWide() ? wide + beyond : right - inward;
        const float tLo = rect.y == 0 ? -beyond : top + inward;
        const float tHi =
            rect.y + rect.height == texture->pixelsHigh() ? high + beyond : bottom - inward;
        float x0, x1, y0, y1;
        rangeWhere(a, b, sLo, sHi, x0, x1);
        rangeWhere(c, d, tLo, tHi, y0, y1);
        if (count < 4 && whole(x0, x1, y0, y1, boxes[count])) {
            ++count;
        }
    }
    return count;
}

void Renderer::hideUnder(const Quad& quad, BlendFunc blend, const Texture* texture) {
    if (mask_ != ColorMask::all() || (runs_.empty() && !clearPending_)) {
        return;
    }
    bool cornersOpaque = true;
    for (const QuadVertex& corner : quad.corners) {
        cornersOpaque = cornersOpaque && corner.color.a == 255;
    }
    const bool replaces = blend == BlendFunc::replace();
    if (!replaces && !(cornersOpaque && replacesOpaqueSource(blend))) {
        return;
    }
    Box boxes[4];
    const int count = opaqueBoxes(quad, replaces ? nullptr : texture, boxes);
    const RenderTarget target = currentTarget();
    const Box whole{0.0f, 0.0f, static_cast<float>(target.pixelsWide),
                    static_cast<float>(target.pixelsHigh)};
    const bool clipped = !clips_.empty() && clips_.back().targetDepth == targetDepth();
    Box drawn = whole;  // where queued quads can show
    if (clipped) {
        const Clip& clip = clips_.back();
        drawn = {static_cast<float>(clip.x), static_cast<float>(clip.y),
                 static_cast<float>(clip.x + clip.width), static_cast<float>(clip.y + clip.height)};
    }
    const float smallest = static_cast<float>(target.pixelsWide) *
                           static_cast<float>(target.pixelsHigh) / kSmallestHidingShare;
    for (int i = 0; i < count; ++i) {
        const Box& box = boxes[i];
        const bool coversWhole =
            box.x0 <= whole.x0 && box.y0 <= whole.y0 && box.x1 >= whole.x1 && box.y1 >= whole.y1;
        if (coversWhole) {
            dropHiddenDrawings(!clipped);
            return;
        }
        const Box hole{std::max(box.x0, drawn.x0), std::max(box.y0, drawn.y0),
                       std::min(box.x1, drawn.x1), std::min(box.y1, drawn.y1)};
        if (hole.isEmpty()) {
            continue;
        }
        if (hole.x0 <= drawn.x0 && hole.y0 <= drawn.y0 && hole.x1 >= drawn.x1 &&
            hole.y1 >= drawn.y1) {
            dropHiddenDrawings(false);  // all of the clip: the clear fills the whole target
            return;
        }
        if ((hole.x1 - hole.x0) * (hole.y1 - hole.y0) >= smallest) {
            hideQueuedUnder(hole);
        }
    }
}

// A picture with opaque rectangles but not opaque all over is drawn as pieces: those over its
// opaque boxes without blending, in a run of their own, then the rest blended. The pieces lie on
// whole pixels and do not overlap, so each pixel is drawn once, as by the whole quad. False when
// the quad is not such a picture drawn flat (see opaqueBoxes), so that it is batched whole.
bool Renderer::addOpaqueParts(uint32_t textureName, const Quad& quad, const Quad& ownQuad,
                              BlendFunc blend, Source source, const Texture* texture) {
    if (mask_ != ColorMask::all() || !replacesOpaqueSource(blend) || texture->isOpaque() ||
        texture->opaqueRects().empty()) {
        return false;
    }
    quad_shape::Rectangle shape;
    if (!quad_shape::asRectangle(quad, true, shape) || shape.color.a != 255) {
        return false;
    }
    Box boxes[4];
    const int count = opaqueBoxes(ownQuad, texture, boxes);
    const RenderTarget target = currentTarget();
    const float toPixelsX = static_cast<float>(target.pixelsWide) / target.units.width;
    const float toPixelsY = static_cast<float>(target.pixelsHigh) / target.units.height;
    const float smallest = static_cast<float>(target.pixelsWide) *
                           static_cast<float>(target.pixelsHigh) / kSmallestUnblendedShare;
    std::vector<Box> solid;
    std::vector<Box> rest{shape.box};
    for (int i = 0; i < count; ++i) {
        const Box& box = boxes[i];
        if ((box.x1 - box.x0) * (box.y1 - box.y0) < smallest) {
            continue;
        }
        const Box units{box.x0 / toPixelsX, box.y0 / toPixelsY, box.x1 / toPixelsX,
                        box.y1 / toPixelsY};
        std::vector<Box> left;
        for (const Box& piece : rest) {
            const Box inside{std::max(piece.x0, units.x0), std::max(piece.y0, units.y0),
                             std::min(piece.x1, units.x1), std::min(piece.y1, units.y1)};
            if (inside.isEmpty()) {
                left.push_back(piece);
                continue;
            }
            solid.push_back(inside);
            Box around[4];
            const int pieces = quad_shape::piecesAround(piece, units, around);
            left.insert(left.end(), around, around + pieces);
        }
        rest = std::move(left);
    }
    if (solid.empty()) {
        return false;
    }
    const auto thick = [&](const Box& piece) {
        return (piece.x1 - piece.x0) * toPixelsX > kEdge &&
               (piece.y1 - piece.y0) * toPixelsY > kEdge;
    };
    Source opaquePart = source;
    opaquePart.opaque = true;
    opaquePart.solid = true;
    for (const Box& piece : solid) {
        addQuad(textureName, quad_shape::quadOver(shape, piece), blend, opaquePart);
    }
    for (const Box& piece : rest) {
        if (thick(piece)) {
            addQuad(textureName, quad_shape::quadOver(shape, piece), blend, source);
        }
    }
    return true;
}

// Quads queued wholly inside `hole` (whole pixels of the current target) are dropped; filled
// rectangles of one colour partly inside are cut to the pieces around it, in their place.
void Renderer::hideQueuedUnder(const Box& hole) {
    const RenderTarget target = currentTarget();
    const float toPixelsX = static_cast<float>(target.pixelsWide) / target.units.width;
    const float toPixelsY = static_cast<float>(target.pixelsHigh) / target.units.height;
    const Box holeUnits{hole.x0 / toPixelsX, hole.y0 / toPixelsY, hole.x1 / toPixelsX,
                        hole.y1 / toPixelsY};
    std::vector<QuadVertex> kept;
    kept.reserve(vertices_.size() + 16);
    std::vector<Run> runs;
    runs.reserve(runs_.size());
    for (const Run& run : runs_) {
        bool started = false;  // the run's quads that are kept form a run (or more) again
        auto emit = [&](const Quad& quad) {
            if (!started || runs.back().quads >= kMaxQuadsPerBatch) {
                Run piece = run;
                piece.firstQuad = static_cast<int>(kept.size() / 4);
                piece.quads = 0;
                runs.push_back(piece);
                started = true;
            }
            ++runs.back().quads;
            kept.insert(kept.end(), std::begin(quad.corners), std::end(quad.corners));
        };
        for (int q = run.firstQuad; q < run.firstQuad + run.quads; ++q) {
            Quad quad;
            std::copy_n(vertices_.begin() + static_cast<std::ptrdiff_t>(q) * 4, 4, quad.corners);
            const Box b = quad_shape::boundsOf(quad);
            const Box px{b.x0 * toPixelsX, b.y0 * toPixelsY, b.x1 * toPixelsX, b.y1 * toPixelsY};
            if (px.x1 <= hole.x0 + kEdge || px.x0 >= hole.x1 - kEdge || px.y1 <= hole.y0 + kEdge ||
                px.y0 >= hole.y1 - kEdge) {
                emit(quad);  // beside the hole
                continue;
            }
            if (px.x0 >= hole.x0 - kEdge && px.x1 <= hole.x1 + kEdge && px.y0 >= hole.y0 - kEdge &&
                px.y1 <= hole.y1 + kEdge) {
                ++stats_.quadsHidden;
                continue;
            }
            quad_shape::Rectangle shape;
            if (!quad_shape::asRectangle(quad, true, shape)) {
                emit(quad);  // turned or shaded: drawn whole
                continue;
            }
            Box pieces[4];
            const int count = quad_shape::piecesAround(shape.box, holeUnits, pieces);
            for (int p = 0; p < count; ++p) {
                const Box& piece = pieces[p];
                if ((piece.x1 - piece.x0) * toPixelsX > kEdge &&
                    (piece.y1 - piece.y0) * toPixelsY > kEdge) {
                    emit(quad_shape::quadOver(shape, piece));
                }
            }
            ++stats_.quadsTrimmed;
        }
    }
    vertices_ = std::move(kept);
    runs_ = std::move(runs);
}

// What is queued for the target cannot show under what is coming, nor a waiting clear when
// `clearToo` (the quad covers the whole target and no clip limits it).
void Renderer::dropHiddenDrawings(bool clearToo) {
    stats_.quadsHidden += static_cast<int>(vertices_.size() / 4);
    vertices_.clear();
    runs_.clear();
    if (clearPending_ && clearToo) {
        clearPending_ = false;
        ++stats_.clearsHidden;
    }
}

}  // namespace petal
