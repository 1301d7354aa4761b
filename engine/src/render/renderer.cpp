/*
 * Queues quads as vertices and runs of equal state, then sends them to GL in the order they were
 * drawn. The draw calls cull and classify a quad, addQuad joins it to the last run or starts
 * another, and flush uploads the vertices and draws run by run. A run records its texture, blend
 * and mask but not its target or clip, so whatever changes those flushes first. The bound and
 * known members mirror GL's state to skip repeated settings; code that calls GL itself must flush
 * before and call forgetGlState after. Between frames, textures drawn texel for pixel are moved to
 * nearest sampling.
 */
#include "petal/renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

#include "petal/log.h"
#include "petal/runner/gl_context.h"
#include "petal/runner/gl_program.h"
#include "petal/texture.h"
#include "render/pixel_ops.h"
#include "render/quad_area.h"
#include "render/quad_shape.h"
#include "render/render_target_pool.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.renderer";

// Two floats of position, two of texture coordinates and four colour bytes make 8 + 8 + 4 = 20,
// with no padding; pointAttributesAt takes its stride and offsets from this layout.
static_assert(sizeof(QuadVertex) == 20, "vertices are uploaded as they are laid out");

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// One fragment shader a form (Renderer::Shader's order): the multiply by an opaque white colour
// and the fetch from the white texture change no pixel, so the untinted and colour-only forms
// leave them out.
constexpr const char* kFragmentShaders[] = {
    R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)",
    R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)",
    R"(
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)",
};

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

// 16-bit indices reach 65536 vertices: the attributes point at a window of this many quads and
// move only when a run leaves the window.
constexpr int kIndexedQuads = 16384;
// A run is never longer than the window, so moving the window to a run's first quad always brings
// the whole run within reach of the indices.
static_assert(Renderer::kMaxQuadsPerBatch <= kIndexedQuads);

// Each form gets the same attribute locations, so the pointers set by pointAttributesAt stay right
// when flush changes programs between runs.
GLuint linkProgram(const char* fragmentSource) {
    return linkGlProgram(
        kVertexShader, fragmentSource,
        {{kPosition, "a_position"}, {kTexCoord, "a_texCoord"}, {kColor, "a_color"}}, kTag);
}

// One unit per pixel of the context's frame.
Size pixelUnits(const GlContext& context) {
    return {static_cast<float>(context.framePixelsWide()),
            static_cast<float>(context.framePixelsHigh())};
}

// Twice the signed area of the triangle a, b, c.
float doubleArea(Vec2 a, Vec2 b, Vec2 c) {
    // The corners (0,0), (10,0), (0,10) give 100 for an area of 50. The sign only tells the
    // winding, so callers that look for an empty triangle compare with zero.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Works on whatever texture is bound at the moment: the caller binds the right one first and keeps
// boundTexture_ in step.
void setBoundSampling(GLint sampling) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
}

// Blends that give the source itself where the source is opaque (alpha 1).
bool replacesOpaqueSource(BlendFunc blend) {
    // Both weigh the destination by one minus the source's alpha, which is 0 for an opaque source,
    // so blending can be switched off without changing a pixel. An additive blend is not among
    // them: it needs the destination even then.
    return blend == BlendFunc::premultiplied() || blend == BlendFunc::straightAlpha();
}

bool isOpaqueWhite(Color4B color) {
    return color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
}

// The units are divided by when positions become pixels or clip space, so zero must not get
// through; a NaN fails these comparisons too.
bool validTarget(const RenderTarget& target) {
    return target.pixelsWide > 0 && target.pixelsHigh > 0 && target.units.width > 0.0f &&
           target.units.height > 0.0f;
}

// The quad with the texture coordinates of an atlased picture moved into its page.
Quad mappedIntoPage(const Quad& quad, const Texture::PageMapping& mapping) {
    // With a scale of 0.25 and an offset of 0.5, a picture's u from 0 to 1 becomes 0.5 to 0.75 of
    // the page. The caller's quad is left as it is, since addTexturedQuad still needs the
    // picture's own coordinates.
    Quad mapped = quad;
    for (QuadVertex& corner : mapped.corners) {
        corner.u = corner.u * mapping.uScale + mapping.uOffset;
        corner.v = corner.v * mapping.vScale + mapping.vOffset;
    }
    return mapped;
}

}  // namespace

// The context must be current, as setUp makes GL objects in it, and it can have one renderer at a
// time. The context learns of the renderer only once setUp has succeeded, so a half-made one is
// never reachable through it.
std::unique_ptr<Renderer> Renderer::create(GlContext& context) {
    if (GlContext::current() != &context) {
        logWarning(kTag, "create: the context is not current");
        return nullptr;
    }
    if (context.renderer_ != nullptr) {
        logWarning(kTag, "create: the context already has a renderer");
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer(new Renderer(context));
    if (!renderer->setUp()) {
        return nullptr;
    }
    context.renderer_ = renderer.get();
    return renderer;
}

Renderer* Renderer::current() {
    GlContext* context = GlContext::current();
    return context != nullptr ? context->renderer() : nullptr;
}

Renderer::Renderer(GlContext& context) : context_(context) {}

Renderer::~Renderer() {
    // A renderer whose setUp failed was never registered, hence the comparison before the pointer
    // is cleared.
    if (context_.renderer_ == this) {
        context_.renderer_ = nullptr;
    }
    // What it knew of the textures kept for render textures goes with it.
    render_target_pool::dropContext(context_.id());
    // GL names mean something only in their own context: deleting them while another is current
    // would hit that one's objects, so they are then left to go with their context.
    if (GlContext::current() == &context_) {
        for (const Program& program : programs_) {
            glDeleteProgram(program.name);
        }
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
        glDeleteTextures(1, &whiteTexture_);
    }
}

bool Renderer::setUp() {
    static_assert(std::size(kFragmentShaders) == kShaderCount);
    for (int i = 0; i < kShaderCount; ++i) {
        Program& program = programs_[i];
        program.name = linkProgram(kFragmentShaders[i]);
        if (program.name == 0) {
            return false;
        }
        program.projectionLocation = glGetUniformLocation(program.name, "u_projection");
        const GLint sampler = glGetUniformLocation(program.name, "u_texture");
        // The colour-only form has no u_texture, and its location is then -1. The others read
        // texture unit 0, the one ensureBaseState makes active; a uniform keeps its value in the
        // program, so once is enough.
        if (sampler >= 0) {
            glUseProgram(program.name);
            glUniform1i(sampler, 0);
        }
    }

    // The indices are the same for any quads, so they are made once. Quad 2 starts at vertex 8 and
    // gets 8, 9, 10 and 10, 9, 11: two triangles sharing the edge between corners 1 and 2. The
    // last quad starts at 65532 and ends at 65535, the highest 16-bit index.
    std::vector<uint16_t> indices(static_cast<size_t>(kIndexedQuads) * 6);
    for (size_t q = 0; q < static_cast<size_t>(kIndexedQuads); ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        const uint16_t corners[6] = {base,
                                     static_cast<uint16_t>(base + 1),
                                     static_cast<uint16_t>(base + 2),
                                     static_cast<uint16_t>(base + 2),
                                     static_cast<uint16_t>(base + 1),
                                     static_cast<uint16_t>(base + 3)};
        for (size_t i = 0; i < 6; ++i) {
            indices[q * 6 + i] = corners[i];
        }
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Only reserves storage; flush replaces it with the queued vertices each time.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQueuedQuads * 4 * sizeof(QuadVertex)),
                 nullptr, GL_STREAM_DRAW);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // GL keeps an error until it is asked for, so one check here covers the object calls above.
    if (glGetError() != GL_NO_ERROR) {
        logError(kTag, "create: GL objects could not be made");
        return false;
    }
    // addQuad flushes at this many vertices and clearing a vector keeps its capacity, so queuing
    // does not reallocate while drawing.
    vertices_.reserve(static_cast<size_t>(kMaxQueuedQuads) * 4);
    runs_.reserve(1024);
    // Gives currentTarget something valid before the first beginFrame, which sets it anew for each
    // frame.
    frameTarget_ = {context_.frameFramebuffer(), context_.framePixelsWide(),
                    context_.framePixelsHigh(), pixelUnits(context_)};
    invalidateState();
    return true;
}

// Makes no GL call and drops nothing queued: it only marks the mirrored state as unknown, so that
// the next use of each setting sends it again. A setting added to the mirror has to be reset here
// too, or it would be skipped after foreign GL calls.
void Renderer::invalidateState() {
    baseStateKnown_ = false;
    boundTexture_ = kUnknown;
    boundFramebuffer_ = kUnknown;
    boundTarget_ = {};
    boundProgram_ = -1;
    for (Program& program : programs_) {
        program.units = {};
    }
    boundBlend_ = {kUnknown, kUnknown};
    blendEnabledKnown_ = false;
    maskKnown_ = false;
    clipKnown_ = false;
}

// Sets what all drawing here relies on and nothing else in the renderer changes, apart from the
// scissor test, which applyClip takes over from the known off state. It must run before vertices
// are uploaded, since the upload goes to the bound array buffer.
void Renderer::ensureBaseState() {
    if (baseStateKnown_) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DITHER);
    boundClipEnabled_ = false;
    clipKnown_ = true;
    baseStateKnown_ = true;
}

// Opens a frame that shows `units` across the context's framebuffer. A size of 0 x 0 asks for one
// unit per pixel, so a 1280 x 720 frame then shows 1280 x 720 units; any other size must be finite
// and positive on both sides, or the frame is refused and stays closed.
bool Renderer::beginFrame(Size units) {
    if (inFrame_) {
        logWarning(kTag, "beginFrame: a frame is already open");
        return false;
    }
    const bool pixels = units.width == 0.0f && units.height == 0.0f;
    if (!pixels && !(std::isfinite(units.width) && std::isfinite(units.height) &&
                     units.width > 0.0f && units.height > 0.0f)) {
        logWarning(kTag, "beginFrame: refused a frame showing %g x %g units",
                   static_cast<double>(units.width), static_cast<double>(units.height));
        return false;
    }
    if (!targets_.empty()) {
        logWarning(kTag, "beginFrame: %d render targets were never popped; dropping them",
                   targetDepth());
        // What was queued for the leftover target is sent while that target is still the current
        // one; after the clear it would land in the frame.
        flush();
        targets_.clear();
    }
    if (!clips_.empty()) {
        logWarning(kTag, "beginFrame: %d clips were never popped; dropping them", clipDepth());
        flush();
        clips_.clear();
    }
    // Reset only after the leftovers were flushed, so their draw calls do not count towards the
    // new frame.
    stats_ = {};
    // Other code may have used GL since the last frame, so nothing about its state is assumed. The
    // framebuffer and its size are read again for the same reason: they may have changed between
    // frames.
    invalidateState();
    frameTarget_ = {context_.frameFramebuffer(), context_.framePixelsWide(),
                    context_.framePixelsHigh(), pixels ? pixelUnits(context_) : units};
    inFrame_ = true;
    return true;
}

// Sends what is still queued, a pending clear included. Targets and clips still pushed are left
// alone here; the next beginFrame reports and drops them.
void Renderer::endFrame() {
    if (!inFrame_) {
        logWarning(kTag, "endFrame: no frame is open");
        return;
    }
    flush();
    inFrame_ = false;
}

RenderTarget Renderer::currentTarget() const {
    return targets_.empty() ? frameTarget_ : targets_.back();
}

// Redirects drawing to `target` until the matching popTarget. A refused push leaves the stack as
// it was, so it must not be followed by a pop, which would remove the target outside it.
bool Renderer::pushTarget(const RenderTarget& target) {
    if (!validTarget(target)) {
        logWarning(kTag, "pushTarget: refused a target of %d x %d pixels showing %g x %g units",
                   target.pixelsWide, target.pixelsHigh, static_cast<double>(target.units.width),
                   static_cast<double>(target.units.height));
        return false;
    }
    if (targetDepth() >= kMaxTargetDepth) {
        logWarning(kTag, "pushTarget: more than %d nested targets", kMaxTargetDepth);
        return false;
    }
    // Runs do not say which target they belong to: flush draws them into the current one, so they
    // have to go before it changes. popTarget flushes for the same reason.
    flush();
    targets_.push_back(target);
    return true;
}

void Renderer::popTarget() {
    if (targets_.empty()) {
        logWarning(kTag, "popTarget: no target was pushed");
        return;
    }
    flush();
    targets_.pop_back();
}

void Renderer::ensureTarget() {
    ensureBaseState();
    const RenderTarget target = currentTarget();
    // The units are not compared here, since neither the framebuffer nor the viewport depends on
    // them. Two targets may share both and still show different units, so boundTarget_ is stored
    // on every call, and useProgram sees the difference.
    if (boundFramebuffer_ != target.framebuffer || boundTarget_.pixelsWide != target.pixelsWide ||
        boundTarget_.pixelsHigh != target.pixelsHigh) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, target.pixelsWide, target.pixelsHigh);
        ++stats_.targetChanges;
        ++stats_.stateChanges;
    }
    boundFramebuffer_ = target.framebuffer;
    boundTarget_ = target;
}

// Makes `shader` GL's program, its projection showing the bound target's units.
void Renderer::useProgram(Shader shader) {
    Program& program = programs_[shader];
    if (boundProgram_ != shader) {
        glUseProgram(program.name);
        boundProgram_ = shader;
        ++stats_.shaderChanges;
        ++stats_.stateChanges;
    }
    // A uniform belongs to its program, so each one remembers the units it was last given, and a
    // program left unused through a target change catches up when it is next used. On a target 480
    // units wide, x = 240 becomes 240 * 2 / 480 - 1 = 0, the middle.
    if (!(program.units == boundTarget_.units)) {
        // Units (0..w, 0..h) onto clip space (-1..1), y up.
        glUniform4f(program.projectionLocation, 2.0f / boundTarget_.units.width,
                    2.0f / boundTarget_.units.height, -1.0f, -1.0f);
        program.units = boundTarget_.units;
    }
}

void Renderer::applyBlend(bool blended, BlendFunc blend) {
    if (!blendEnabledKnown_ || blendEnabled_ != blended) {
        if (blended) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        blendEnabled_ = blended;
        blendEnabledKnown_ = true;
        ++stats_.blendChanges;
        ++stats_.stateChanges;
    }
    // The blend function has no effect while blending is off, so it is left alone then;
    // boundBlend_ goes on naming what GL really holds, and the next blended run compares against
    // that.
    if (blended && !(boundBlend_ == blend)) {
        glBlendFunc(blend.src, blend.dst);
        boundBlend_ = blend;
        ++stats_.blendChanges;
        ++stats_.stateChanges;
    }
}

void Renderer::applyMask(ColorMask mask) {
    if (maskKnown_ && boundMask_ == mask) {
        return;
    }
    glColorMask(mask.red, mask.green, mask.blue, mask.alpha);
    boundMask_ = mask;
    maskKnown_ = true;
    ++stats_.maskChanges;
    ++stats_.stateChanges;
}

// Held back (see the file comment): a clear replaces one still pending, and a covering opaque
// quad may make it unneeded.
void Renderer::clear(Color4F color) {
    flush();
    clearPending_ = true;
    clearColor_ = color;
    // A texture drawn into keeps the rectangle outside which its texels are clear. Clearing to all
    // zeros empties it; any other colour, even one with zero alpha but some red, fills the whole
    // texture. Later drawings widen it in flush.
    if (Texture* texture = currentTarget().drawnInto) {
        const bool nothing =
            color.r == 0.0f && color.g == 0.0f && color.b == 0.0f && color.a == 0.0f;
        texture->contentRect_ =
            nothing ? Texture::TexelRect{}
                    : Texture::TexelRect{0, 0, texture->pixelsWide(), texture->pixelsHigh()};
    }
}

// Gives the colour the whole target will have once flushed, which is known only while the clear
// waits and no quad has been queued on top of it.
std::optional<Color4F> Renderer::untouchedClear() const {
    if (!clearPending_ || !runs_.empty()) {
        return std::nullopt;
    }
    return clearColor_;
}

void Renderer::sendClear() {
    // glClear obeys the colour mask and the scissor test, so both are opened first to reach the
    // whole target. flush sets the clip again, and each run its own mask, before anything is
    // drawn.
    clearPending_ = false;
    ensureTarget();
    applyMask(ColorMask::all());
    applyClip(false);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

Image Renderer::readPixels() {
    flush();
    // flush returns early when nothing is queued, without binding the target, so it is bound here
    // before GL reads from it.
    ensureTarget();
    const RenderTarget target = currentTarget();
    Image image = Image::blank(target.pixelsWide, target.pixelsHigh);
    if (image.isEmpty()) {
        return image;
    }
    countReadBack("readPixels");
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.pixelsWide, target.pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.mutableData());
    image.flipVertically();  // GL's first row is the bottom one
    // The target holds colours multiplied by their alpha, while the image returned has them
    // straight.
    pixel_ops::unpremultiply(image);
    return image;
}

// Needs no flush, since each run carries the mask it was queued with: the new mask holds for quads
// added from now on. Clears ignore it.
void Renderer::setColorMask(ColorMask mask) {
    mask_ = mask;
}

// A counter added to RenderStats has to be added here as well, or sums over several frames leave
// it out.
RenderStats& RenderStats::operator+=(const RenderStats& other) {
    drawCalls += other.drawCalls;
    quads += other.quads;
    quadsCulled += other.quadsCulled;
    quadsHidden += other.quadsHidden;
    quadsTrimmed += other.quadsTrimmed;
    clearsHidden += other.clearsHidden;
    quadsUnblended += other.quadsUnblended;
    quadsNearest += other.quadsNearest;
    spritesVisited += other.spritesVisited;
    spritesDrawn += other.spritesDrawn;
    stateChanges += other.stateChanges;
    textureChanges += other.textureChanges;
    blendChanges += other.blendChanges;
    maskChanges += other.maskChanges;
    shaderChanges += other.shaderChanges;
    targetChanges += other.targetChanges;
    clipChanges += other.clipChanges;
    filledPixels += other.filledPixels;
    blendedPixels += other.blendedPixels;
    syncCalls += other.syncCalls;
    return *this;
}

// False when the quad cannot touch a pixel of the current target: all of it beyond one edge of
// the target's units, or no area in either of its two triangles (a corner that is not finite
// counts as nothing to draw as well).
bool Renderer::showsOnTarget(const Quad& quad) const {
    const Size units = currentTarget().units;
    float minX = quad.corners[0].position.x;
    float maxX = minX;
    float minY = quad.corners[0].position.y;
    float maxY = minY;
    for (const QuadVertex& corner : quad.corners) {
        if (!std::isfinite(corner.position.x) || !std::isfinite(corner.position.y)) {
            return false;
        }
        minX = std::min(minX, corner.position.x);
        maxX = std::max(maxX, corner.position.x);
        minY = std::min(minY, corner.position.y);
        maxY = std::max(maxY, corner.position.y);
    }
    // Touching an edge is not enough to be seen: on a target 100 units wide, a quad from x = 100
    // to 120 is dropped, one from 99 to 120 is kept. The test uses the quad's bounds, so a slanted
    // quad near a corner may be kept though it shows nothing.
    if (maxX <= 0.0f || maxY <= 0.0f || minX >= units.width || minY >= units.height) {
        return false;
    }
    const Vec2 p0 = quad.corners[0].position;
    const Vec2 p1 = quad.corners[1].position;
    const Vec2 p2 = quad.corners[2].position;
    const Vec2 p3 = quad.corners[3].position;
    // The same two triangles the index buffer draws; a quad with just one of them flat still shows
    // the other.
    return doubleArea(p0, p1, p2) != 0.0f || doubleArea(p2, p1, p3) != 0.0f;
}

// True when the quad is an axis-aligned rectangle on whole pixels of the current target whose
// texture coordinates (in texels of a `texelsWide` x `texelsHigh` texture) are whole too and
// move one texel a pixel, u along x and v along y: every pixel centre lands on a texel centre.
bool Renderer::texelForPixel(const Quad& quad, int texelsWide, int texelsHigh) const {
    // When this holds, smooth sampling would give each pixel exactly one texel, so nearest
    // sampling gives the same picture for fewer texture reads. The comparisons are exact: a
    // coordinate that rounding has moved slightly off a whole number only means the quad stays
    // smooth.
    if (!quad_shape::isFilledRectangle(quad)) {
        return false;
    }
    const RenderTarget target = currentTarget();
    const float toPixelsX = static_cast<float>(target.pixelsWide) / target.units.width;
    const float toPixelsY = static_cast<float>(target.pixelsHigh) / target.units.height;
    float px[4], py[4], tu[4], tv[4];
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& corner = quad.corners[i];
        px[i] = corner.position.x * toPixelsX;
        py[i] = corner.position.y * toPixelsY;
        tu[i] = corner.u * static_cast<float>(texelsWide);
        tv[i] = corner.v * static_cast<float>(texelsHigh);
        for (const float value : {px[i], py[i], tu[i], tv[i]}) {
            if (std::round(value) != value) {
                return false;
            }
        }
    }
    // Corners 0 and 3 are opposite each other. On a target of 960 pixels showing 480 units, a quad
    // from x = 5 to 21 covers pixels 10 to 42; with 32 texels across it the step is 32 / 32 = 1.
    // At twice that size it would be 0.5 and fail. A step of -1 is a mirrored picture, which fits
    // as well.
    const float alongX = (tu[3] - tu[0]) / (px[3] - px[0]);
    const float alongY = (tv[3] - tv[0]) / (py[3] - py[0]);
    if (std::abs(alongX) != 1.0f || std::abs(alongY) != 1.0f) {
        return false;
    }
    // The diagonal alone would let through a picture turned on its side, with u running along y;
    // the other two corners rule that out.
    for (const int i : {1, 2}) {
        if (tu[i] != tu[0] + alongX * (px[i] - px[0]) ||
            tv[i] != tv[0] + alongY * (py[i] - py[0])) {
            return false;
        }
    }
    return true;
}

// Returns whether anything was queued. False covers a missing or empty texture, a quad outside the
// target, a texture without a GL name and a picture with no content under the quad; the quad
// counts as culled only in the second and the last case.
bool Renderer::drawTexturedQuad(Texture* texture, const Quad& quad, BlendFunc blend) {
    if (texture == nullptr || texture->isEmpty()) {
        return false;
    }
    // Culled first: a picture still loading that no pixel shows is not waited for.
    if (!showsOnTarget(quad)) {
        ++stats_.quadsCulled;
        return false;
    }
    const uint32_t name = texture->bindableName();
    if (name == 0) {
        return false;
    }
    // The crop works on a copy, as it may shrink the quad to the part of the texture that holds
    // something.
    Quad drawn = quad;
    if (!cropToContent(*texture, blend, drawn)) {
        ++stats_.quadsCulled;  // nothing to draw from
        return false;
    }
    return addTexturedQuad(texture, name, drawn, blend);
}

bool Renderer::addTexturedQuad(Texture* texture, uint32_t name, const Quad& quad, BlendFunc blend) {
    // Texel for pixel is judged in the picture's own texels: an atlas page places the picture on
    // whole texels, so the mapped quad samples the same texel centres.
    Source source{texture->isOpaque()};
    // Only a smooth texture is a candidate, since the note made for it later switches its sampling
    // between linear and nearest.
    source.nearest = texture->filter() == TextureFilter::Smooth &&
                     texelForPixel(quad, texture->pixelsWide(), texture->pixelsHigh());
    // Runs before the quad itself is queued, so the queue then holds only drawings that lie under
    // it. It is given the unmapped quad, whose coordinates belong to the picture and not to its
    // page.
    hideUnder(quad, blend, texture);
    const Quad mapped = texture->isInAtlas() ? mappedIntoPage(quad, texture->pageMapping()) : quad;
    if (!addOpaqueParts(name, mapped, quad, blend, source, texture)) {
        addQuad(name, mapped, blend, source);
    }
    return true;
}

// The difference between the two sprite counters is the sprites that were asked for but queued
// nothing.
bool Renderer::drawSpriteQuad(Texture* texture, const Quad& quad, BlendFunc blend) {
    ++stats_.spritesVisited;
    const bool drawn = drawTexturedQuad(texture, quad, blend);
    if (drawn) {
        ++stats_.spritesDrawn;
    }
    return drawn;
}

bool Renderer::drawColorQuad(const Quad& quad, BlendFunc blend) {
    if (!showsOnTarget(quad)) {
        ++stats_.quadsCulled;
        return false;
    }
    // Every corner points at the middle of the one white texel, so the vertex colour alone decides
    // the result. The white texture also marks the run for the colour-only shader in flush.
    Quad plain = quad;
    for (QuadVertex& corner : plain.corners) {
        corner.u = 0.5f;
        corner.v = 0.5f;
    }
    hideUnder(plain, blend, nullptr);
    addQuad(whiteTexture_, plain, blend, Source{true});
    return true;
}

// Queues one quad as four vertices. Only the last run is tried for joining: putting the quad into
// an earlier one would draw it beneath quads queued after that run.
void Renderer::addQuad(uint32_t textureName, const Quad& quad, BlendFunc blend, Source source) {
    bool opaque = source.opaque;
    bool white = true;
    for (const QuadVertex& corner : quad.corners) {
        opaque = opaque && corner.color.a == 255;
        white = white && isOpaqueWhite(corner.color);
    }
    // Blending is left out when the result is the source alone: always for replace, otherwise only
    // if the texture is opaque, all four corners have alpha 255 and the blend lets an opaque
    // source through. One corner at 254 is enough to keep blending on.
    const bool blended =
        !(blend == BlendFunc::replace() || (opaque && replacesOpaqueSource(blend)));
    // Has to come before the index and the last run are taken, as flushing empties both lists and
    // the numbering starts again at 0.
    if (static_cast<int>(vertices_.size()) >= kMaxQueuedQuads * 4) {
        flush();
    }
    const int quadIndex = static_cast<int>(vertices_.size() / 4);
    Run* last = runs_.empty() ? nullptr : &runs_.back();
    // An opaque part of a picture keeps its run free of blending, and only such parts join it.
    const bool kindFits =
        last != nullptr && (source.solid ? last->solid : !last->solid || !blended);
    if (last != nullptr && kindFits && last->texture == textureName && last->blend == blend &&
        last->mask == mask_ && last->quads < kMaxQuadsPerBatch) {
        ++last->quads;
        // A merged run takes the setting that is right for all its quads: blending an opaque quad
        // or multiplying by white changes nothing, so one quad that needs either turns it on for
        // the run, while nearest sampling survives only if every quad allows it.
        last->blended = last->blended || blended;
        last->tinted = last->tinted || !white;
        last->nearest = last->nearest && source.nearest;
    } else {
        runs_.push_back({textureName, blend, mask_, quadIndex, 1, blended, !white, source.nearest,
                         source.solid});
    }
    vertices_.insert(vertices_.end(), std::begin(quad.corners), std::end(quad.corners));
}

// With a buffer bound, the pointers are byte offsets into it, so vertexBuffer_ must be bound at
// this point. Pointing at quad 16384 gives a base of 16384 * 4 * 20 = 1310720 bytes, and index 0
// then means that quad's first corner.
void Renderer::pointAttributesAt(int firstQuad) {
    constexpr GLsizei stride = sizeof(QuadVertex);
    const size_t base = static_cast<size_t>(firstQuad) * 4 * sizeof(QuadVertex);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(QuadVertex, position)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(QuadVertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(base + offsetof(QuadVertex, color)));
}

// Sends the pending clear, then the queued runs in order, and leaves the queue empty. The clear
// goes first because it was asked for before any quad now in the queue.
void Renderer::flush() {
    if (clearPending_) {
        sendClear();
    }
    if (runs_.empty()) {
        return;
    }
    ensureTarget();
    applyClip(true);
    // Handing over a whole new store, and not writing into the old one, lets the driver keep the
    // old one for drawings still under way, with no wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    int window = -1;  // first quad the attributes point at
    for (const Run& run : runs_) {
        if (boundTexture_ != run.texture) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            boundTexture_ = run.texture;
            ++stats_.textureChanges;
            ++stats_.stateChanges;
        }
        applyBlend(run.blended, run.blend);
        useProgram(run.texture == whiteTexture_ ? kColorOnly : run.tinted ? kTinted : kUntinted);
        applyMask(run.mask);
        // Starts a new window when the run's end lies more than 16384 quads past the current one.
        // With the window at 0, a run of quads 16000 to 16499 moves it to 16000 and is drawn from
        // index 0.
        if (window < 0 || run.firstQuad + run.quads - window > kIndexedQuads) {
            window = run.firstQuad;
            pointAttributesAt(window);
        }
        // Six indices a quad: a run at quad 100 with the window at 40 starts at index 360, byte
        // 720.
        const size_t firstIndex = static_cast<size_t>(run.firstQuad - window) * 6;
        // Placed between binding the texture and drawing, since it may change the bound texture's
        // sampling for this very run.
        noteSampling(run);
        glDrawElements(GL_TRIANGLES, run.quads * 6, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(firstIndex * sizeof(uint16_t)));
        if (run.texture != whiteTexture_ && !isTextureInFlight(run.texture)) {
            inFlight_.push_back(run.texture);
        }
        countFill(run.firstQuad, run.quads, run.blended);
        if (run.blend.src != kBlendZero) {  // (ZERO, ...) never makes a clear texel anything
            widenDrawnContent(run.firstQuad, run.quads);
        }
        ++stats_.drawCalls;
        stats_.quads += run.quads;
        if (!run.blended) {
            stats_.quadsUnblended += run.quads;
        }
    }
    // Cleared only after the loop, because countFill and widenDrawnContent read the positions back
    // from the queued vertices.
    vertices_.clear();
    runs_.clear();
}

// The bound texture is the run's. A run drawn texel for pixel is noted for betweenFrames; one
// that is not, of a texture sampled nearest now, needs its smooth sampling back before it draws.
void Renderer::noteSampling(const Run& run) {
    auto note = std::find_if(sampling_.begin(), sampling_.end(),
                             [&](const SamplingNote& n) { return n.texture == run.texture; });
    if (run.nearest) {
        // The first exact run only starts a note: the texture stays smooth until betweenFrames has
        // seen enough such frames, and its quads count as nearest from then on.
        if (note == sampling_.end()) {
            note = sampling_.insert(sampling_.end(), SamplingNote{run.texture});
        }
        note->drawnExactly = true;
        if (note->sampledNearest) {
            stats_.quadsNearest += run.quads;
        }
        return;
    }
    // A texture without a note has not been switched to nearest, so there is nothing to undo.
    if (note == sampling_.end()) {
        return;
    }
    // Spoils the whole frame for this texture, even if other runs draw it exactly: betweenFrames
    // then starts its count again.
    note->drawnOtherwise = true;
    // A texture sent earlier in the frame may still be read with its old sampling, so changing it
    // here can make the driver wait. That is why it counts as a synchronising call and why givenUp
    // goes up.
    if (note->sampledNearest) {
        countSyncCall("a sampling change inside a frame");
        setBoundSampling(GL_LINEAR);
        note->sampledNearest = false;
        ++note->givenUp;
    }
}

// Belongs after a frame has been shown and before the next begins: sampling can then change
// without waiting for drawings that use it. Refusing it inside a frame also keeps the pool from
// handing out textures that this frame still samples.
void Renderer::betweenFrames() {
    if (inFrame_) {
        logWarning(kTag, "betweenFrames: refused inside a frame");
        return;
    }
    // The last frame has been shown: nothing it drew is waited for any more.
    inFlight_.clear();
    render_target_pool::betweenFrames(context_.id());
    for (SamplingNote& note : sampling_) {
        // A texture not drawn at all in the last frame keeps its count, so a picture hidden for a
        // while does not start over.
        if (note.drawnOtherwise) {
            note.exactFrames = 0;
        } else if (note.drawnExactly) {
            ++note.exactFrames;
        }
        note.drawnExactly = false;
        note.drawnOtherwise = false;
        // Each time nearest sampling had to be given up, it takes sixteen times longer to come
        // back: a picture that keeps changing how it is drawn stays smooth.
        const int wanted = kExactFramesForNearest << std::min(4 * note.givenUp, 24);
        // One give-up shifts by 4, so 16 times the frames are wanted, two make it 256 times, and
        // from the sixth on the shift stays at 24.
        if (!note.sampledNearest && note.exactFrames >= wanted) {
            glBindTexture(GL_TEXTURE_2D, note.texture);
            setBoundSampling(GL_NEAREST);
            boundTexture_ = note.texture;
            note.sampledNearest = true;
        }
    }
    // A task may queue another: it waits for the next time.
    std::vector<std::function<void()>> tasks = std::exchange(betweenFrames_, {});
    for (const std::function<void()>& task : tasks) {
        task();
    }
}

// Meant for a change of scene, which it also reports to the pool so that textures waiting there
// too long are deleted. Each noted texture returns to smooth sampling and has to earn nearest
// again; givenUp is kept, so one that failed often still waits longer.
void Renderer::restoreSmoothSampling() {
    if (inFrame_) {
        logWarning(kTag, "restoreSmoothSampling: refused inside a frame");
        return;
    }
    render_target_pool::sceneChanged(context_.id());
    for (SamplingNote& note : sampling_) {
        note.exactFrames = 0;
        if (note.sampledNearest) {
            glBindTexture(GL_TEXTURE_2D, note.texture);
            setBoundSampling(GL_LINEAR);
            boundTexture_ = note.texture;
            note.sampledNearest = false;
        }
    }
}

void Renderer::runBetweenFrames(std::function<void()> task) {
    // Calling an empty std::function is an error, so an empty task is dropped here and
    // betweenFrames need not check.
    if (task) {
        betweenFrames_.push_back(std::move(task));
    }
}

void Renderer::finish() {
    flush();
    countSyncCall("glFinish");
    // Returns only when GL has completed everything sent, so no texture is in flight afterwards.
    glFinish();
    inFlight_.clear();
}

// The pixels the run's quads cover inside the current target and its clip.
void Renderer::countFill(int firstQuad, int quads, bool blended) {
    const RenderTarget target = currentTarget();
    const float toPixelsX = static_cast<float>(target.pixelsWide) / target.units.width;
    const float toPixelsY = static_cast<float>(target.pixelsHigh) / target.units.height;
    quad_area::PixelBox box{0.0f, 0.0f, static_cast<float>(target.pixelsWide),
                            static_cast<float>(target.pixelsHigh)};
    // A clip counts only for the target it was pushed on, as in applyClip. It is already in target
    // pixels and within the target's bounds, so it can replace the box as it stands.
    if (!clips_.empty() && clips_.back().targetDepth == targetDepth()) {
        const Clip& clip = clips_.back();
        box = {static_cast<float>(clip.x), static_cast<float>(clip.y),
               static_cast<float>(clip.x + clip.width), static_cast<float>(clip.y + clip.height)};
    }
    double area = 0.0;
    for (int q = firstQuad; q < firstQuad + quads; ++q) {
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = vertices_[static_cast<size_t>(q) * 4 + static_cast<size_t>(i)].position;
            corners[i] = {p.x * toPixelsX, p.y * toPixelsY};
        }
        // Quads are summed one by one, so pixels under two overlapping quads count twice: the
        // figure is the fill work done, not the area seen.
        area += quad_area::quadAreaInside(corners, box);
    }
    const auto pixels = static_cast<int64_t>(std::llround(area));
    stats_.filledPixels += pixels;
    if (blended) {
        stats_.blendedPixels += pixels;
    }
}

// Only counts and logs; the waiting itself happens in the GL call the caller makes.
void Renderer::countSyncCall(const char* what) {
    ++stats_.syncCalls;
    logDebug(kTag, "%s waits for the drawings queued before it", what);
}

void Renderer::countReadBack(const char* what) {
    countSyncCall(what);
    inFlight_.clear();  // a read-back waits for everything sent before it
}

bool Renderer::isTextureInFlight(uint32_t name) const {
    return std::find(inFlight_.begin(), inFlight_.end(), name) != inFlight_.end();
}

// Limits drawing to `rect`, in the current target's units, until popClipRect. A refused push
// leaves the stack unchanged and must not be popped. NaN has to be refused before the conversion
// to int below, which would be undefined for it.
bool Renderer::pushClipRect(Rect rect) {
    if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) ||
        !std::isfinite(rect.size.width) || !std::isfinite(rect.size.height)) {
        logWarning(kTag, "pushClipRect: refused a rectangle that is not finite");
        return false;
    }
    if (clipDepth() >= kMaxClipDepth) {
        logWarning(kTag, "pushClipRect: more than %d nested clips", kMaxClipDepth);
        return false;
    }
    // Runs do not record their clip, so those queued under the old one are sent before it changes;
    // popClipRect does the same.
    flush();
    const RenderTarget target = currentTarget();
    const float toPixelsX = static_cast<float>(target.pixelsWide) / target.units.width;
    const float toPixelsY = static_cast<float>(target.pixelsHigh) / target.units.height;
    auto pixel = [](float units, float scale, int limit) {
        const float p = std::round(units * scale);
        return static_cast<int>(std::clamp(p, 0.0f, static_cast<float>(limit)));
    };
    // Taking the smaller and the larger edge lets a rectangle with a negative size work too. On a
    // target of 200 pixels showing 100 units, x from 10 to 30 becomes pixels 20 to 60.
    int x0 = pixel(std::min(rect.minX(), rect.maxX()), toPixelsX, target.pixelsWide);
    int x1 = pixel(std::max(rect.minX(), rect.maxX()), toPixelsX, target.pixelsWide);
    int y0 = pixel(std::min(rect.minY(), rect.maxY()), toPixelsY, target.pixelsHigh);
    int y1 = pixel(std::max(rect.minY(), rect.maxY()), toPixelsY, target.pixelsHigh);
    const int depth = targetDepth();
    // Nested clips only get smaller: pixels 20 to 60 inside an outer clip of 40 to 120 leave 40 to
    // 60. A clip pushed on another target is in that target's pixels and is not intersected.
    if (!clips_.empty() && clips_.back().targetDepth == depth) {
        const Clip& outer = clips_.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.width);
        y1 = std::min(y1, outer.y + outer.height);
    }
    // Rectangles that do not meet would give a negative size, which glScissor rejects; at 0 the
    // clip is valid and lets nothing through. The depth ties the clip to the target it was pushed
    // on.
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0), depth});
    return true;
}

void Renderer::popClipRect() {
    if (clips_.empty()) {
        logWarning(kTag, "popClipRect: no clip was pushed");
        return;
    }
    flush();
    clips_.pop_back();
}

// With `enabled`, sets the scissor test the current target's top clip asks for; without, turns
// it off.
void Renderer::applyClip(bool enabled) {
    // After a pushTarget the top clip belongs to the target outside, so the new target is drawn
    // unclipped; the clip holds again once that target is popped.
    const bool clipped = enabled && !clips_.empty() && clips_.back().targetDepth == targetDepth();
    if (clipped) {
        const Clip& clip = clips_.back();
        if (!clipKnown_ || !boundClipEnabled_) {
            glEnable(GL_SCISSOR_TEST);
        }
        if (!clipKnown_ || !boundClipEnabled_ || !(boundClip_ == clip)) {
            glScissor(clip.x, clip.y, clip.width, clip.height);
            ++stats_.clipChanges;
            ++stats_.stateChanges;
        }
        boundClip_ = clip;
    } else if (!clipKnown_ || boundClipEnabled_) {
        glDisable(GL_SCISSOR_TEST);
        ++stats_.clipChanges;
        ++stats_.stateChanges;
    }
    boundClipEnabled_ = clipped;
    clipKnown_ = true;
}

bool Renderer::isQueued(uint32_t name) const {
    return std::any_of(runs_.begin(), runs_.end(),
                       [name](const Run& run) { return run.texture == name; });
}

// Sends the whole queue and not just the runs that sample `name`, since taking some out would
// change the drawing order.
void Renderer::sendDrawingsOf(uint32_t name) {
    for (const Run& run : runs_) {
        if (run.texture == name) {
            flush();
            // flush has emptied runs_, so the loop must not go on over it.
            break;
        }
    }
}

// For a texture that is deleted or changes hands. Queued drawings go first, while its contents are
// still the ones they were meant to show. The in-flight entry stays, because those drawings may
// not be done yet.
void Renderer::forgetTexture(uint32_t name) {
    sendDrawingsOf(name);
    // Deleting a bound texture makes GL bind 0 instead, and its name can be given out again; still
    // believing it bound would skip the bind the next run needs.
    if (boundTexture_ == name) {
        boundTexture_ = kUnknown;
    }
    std::erase_if(sampling_, [name](const SamplingNote& note) { return note.texture == name; });
}

void Renderer::forgetDeletedTexture(uint32_t name) {
    forgetTexture(name);
    std::erase(inFlight_, name);  // the name may come back for a new texture
}

void Renderer::forgetFramebuffer(uint32_t name) {
    if (clearPending_ && currentTarget().framebuffer == name) {
        clearPending_ = false;  // its framebuffer is going away
    }
    // GL goes back to framebuffer 0 when the bound one is deleted, so the next ensureTarget has to
    // bind again, even for the same name.
    if (boundFramebuffer_ == name) {
        boundFramebuffer_ = kUnknown;
    }
}

// For code that has made GL calls of its own, as the pool's prepare does after a flush. Queued
// quads, a pending clear and the stacks of targets and clips are untouched.
void Renderer::forgetGlState() {
    invalidateState();
}

}  // namespace petal
