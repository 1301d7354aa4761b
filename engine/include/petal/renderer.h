// petal/renderer.h - the one quad batcher that draws everything through OpenGL ES 2.0.
//
// Nodes hand the renderer quads: four corners in the target's units (already transformed), each
// with a texture coordinate and a premultiplied RGBA8 colour, plus the texture and the blend
// function to draw with. Quads queue up in runs of equal GL state; a flush (at the end of a frame,
// a target change, a clear, a read-back, or when the queue is full) uploads all of them at once
// and sends one draw call per run. The renderer changes GL state only when the texture, the blend
// function, the colour write mask, the shader, the target or the clip changes. Blend factors
// reach GL exactly as given.
//
// Culling: a quad that lies entirely outside the current target (a node parked far off screen)
// or that covers no area (a node scaled to 0) is dropped before it is batched; it could not
// have touched a pixel. A quad partly inside is drawn whole and GL clips it.
//
// Targets: a frame (the context's framebuffer) shows the units its beginFrame names, y up, from
// (0, 0) at the lower-left corner, stretched over the whole frame independently in x and y
// (exact fit); the director passes the view's design size, so pictures land where the view
// puts touches. Without units a frame shows one unit per pixel. A render texture pushed as a
// target maps one unit to one of its pixels, origin at its lower-left corner. Targets nest.
//
// Clipping: pushClipRect limits later drawings to a rectangle of the current target (GL's scissor
// test) until the matching popClipRect; clips nest by intersection and belong to the target they
// were pushed on, so a render texture begun inside a clipped drawing is not clipped. clear()
// always fills the whole target.
//
// Fill: the software rasteriser spends a frame on reading and writing pixels, so a run is drawn
// with the least work that gives the same pixels. Blending is switched off for a run whose quads
// all replace what is under them: the replace blend (ONE, ZERO), or an opaque texture (see
// Texture::isOpaque) or plain colour with opaque corners under the premultiplied or
// straight-alpha blend (whatever the colour mask: the channels written get the source). A picture
// that is not opaque all over but whose opaque rectangle (Texture::opaqueRects, see "Hidden
// drawings" for the part of it that counts) covers at least 1 / kSmallestUnblendedShare of the
// target is drawn in pieces on whole pixels: that part without blending, in a run of its own,
// the rest blended. A quad of a texture whose content rectangle (Texture::contentRect) is smaller
// than the texture, under a blend that leaves the target as it is for a transparent source (a
// destination factor of ONE, ONE_MINUS_SRC_ALPHA or ONE_MINUS_SRC_COLOR), is not drawn at all
// when the texture holds nothing, and when drawn texel for pixel (see below) only over the whole
// pixels that sample within a texel of that rectangle, widened to texels whose coordinates are
// exact floats so that it stays texel for pixel; other quads are drawn whole, since new corners
// would move their samples by a hair. The
// fragment shader leaves out the colour multiply for a run whose corners are all opaque white,
// and the texture fetch for plain colour. A smooth texture drawn texel for pixel (an axis-aligned
// quad on whole pixels, one texel a pixel, flipped or not) is sampled at texel centres, where
// linear sampling gives the texel itself, so nearest sampling, which costs less, gives the same
// pixels. A run takes the general form (blending, multiply) as soon as one of its quads needs
// it, so these choices never split a run.
//
// Sampling: a texture's parameters are never changed inside a frame for the sake of speed. A
// smooth texture all of whose runs were drawn texel for pixel over kExactFramesForNearest frames
// in a row is switched to nearest sampling between frames (betweenFrames, which the director
// calls before each frame); while it samples nearest, runs drawn texel for pixel count as
// quadsNearest. A run of it that needs smooth sampling gives it its smooth sampling back at once
// (a parameter change inside the frame, counted as a sync call) and it waits sixteen times
// longer before it is switched again. The texture's own filter() does not change.
//
// Hidden drawings: a quad about to be batched that writes every channel of some pixels whatever
// lies under them hides the quads queued before it there. Those pixels are, for an axis-aligned
// rectangle quad whose u runs along x and v along y, all of it under the replace blend or in
// plain opaque colour, else (opaque corners, the premultiplied or straight-alpha blend) the parts
// of the texture's opaque rectangles (Texture::opaqueRects) that are sampled from those texels
// only: half a texel in from an edge of the rectangle under smooth sampling, unless that edge is
// the picture's own. They are taken in whole pixels whose centres lie inside, within the clip in
// force. Queued quads wholly under such a box are dropped unsent; axis-aligned rectangles of one
// colour partly under it are cut to the up to four pieces around it, in their place in the batch
// (pieces on whole pixels, so each pixel is drawn by one of them as before); other quads are
// drawn whole. A box covering the whole target also drops a clear held back for it (a clear
// waits until something else is sent), unless a clip is in force there; boxes smaller than
// 1 / kSmallestHidingShare of the target are not looked at. Translucent quads, quads tinted with
// alpha, drawn with another blend, under a colour mask or turned hide nothing.
//
// Counters: draw calls, state changes, sprites, culled and hidden quads are counted from beginFrame
// (or resetStats) on and stay readable after endFrame. Fill is counted as the quads are sent: the
// pixels each quad's triangles cover, clipped to its target and the clip in force, render
// targets' pixels included, and of those the ones drawn with blending (the rasteriser reads them
// back as well).
//
// Waiting: a GL call that makes the driver finish the drawings queued before it stops the
// calling thread for the rasteriser's work. The renderer counts the ones the engine makes
// (RenderStats::syncCalls): read-backs, glFinish, texture parameter changes, and uploads into a
// texture that drawings sent since the last finish() sample. A frame should make none. Drawing into
// render textures between frames counts towards the next frame's numbers only if it happens after
// that frame's beginFrame (the director adds such drawing to its own frame figures, see
// director.h).
//
// One renderer per GL context, made while the context is current and used only while it is.
// Not thread-safe. Failures are logged under "petal.renderer".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "petal/blend_func.h"
#include "petal/color.h"
#include "petal/geometry.h"
#include "petal/image.h"

namespace petal {

class GlContext;
class Texture;
namespace quad_shape {
struct Box;
struct Rectangle;
}  // namespace quad_shape

/// One corner of a quad.
struct QuadVertex {
    Vec2 position;   ///< in the target's units
    float u = 0.0f;  ///< texture coordinate 0..1 across the texture's width
    float v = 0.0f;  ///< texture coordinate 0..1 down the texture's rows (0 = first row)
    Color4B color{255, 255, 255, 255};  ///< premultiplied colour the texel is multiplied by
};

/// Four corners: bottom-left, bottom-right, top-left, top-right (any winding draws).
struct Quad {
    QuadVertex corners[4];
};

/// What a frame cost; all counters start at 0 on beginFrame and resetStats.
struct RenderStats {
    int drawCalls = 0;         ///< glDrawElements calls
    int quads = 0;             ///< quads drawn
    int quadsCulled = 0;       ///< quads dropped before batching (outside the target or empty)
    int quadsHidden = 0;       ///< quads batched, then dropped under a later opaque rectangle
    int quadsTrimmed = 0;      ///< quads batched, then cut to what a later opaque one leaves
    int clearsHidden = 0;      ///< clears dropped under a covering opaque quad
    int quadsUnblended = 0;    ///< of the quads drawn, those drawn with blending off
    int quadsNearest = 0;      ///< of the quads drawn, smooth ones sampled nearest (see "Sampling")
    int spritesVisited = 0;    ///< sprite quads handed over through drawSpriteQuad
    int spritesDrawn = 0;      ///< of those, the ones batched (not culled)
    int stateChanges = 0;      ///< sum of the six kinds below
    int textureChanges = 0;    ///< texture binds
    int blendChanges = 0;      ///< glBlendFunc calls and blending switched on or off
    int maskChanges = 0;       ///< glColorMask calls
    int shaderChanges = 0;     ///< glUseProgram calls (one program a shader form)
    int targetChanges = 0;     ///< framebuffer binds (with their viewport and projection)
    int clipChanges = 0;       ///< scissor test switched or its rectangle moved
    int64_t filledPixels = 0;  ///< pixels the quads sent cover, each clipped to its target
    int64_t blendedPixels = 0;  ///< of those, the ones drawn with blending on
    int syncCalls = 0;          ///< GL calls that wait for queued drawings (see "Waiting")

    /// Adds every counter of `other` (two stretches of drawing in one figure).
    RenderStats& operator+=(const RenderStats& other);
};

/// A framebuffer to draw into and the units it shows.
struct RenderTarget {
    uint32_t framebuffer = 0;  ///< GL framebuffer name (0: the window's own)
    int pixelsWide = 0;        ///< viewport width in pixels, > 0
    int pixelsHigh = 0;        ///< viewport height in pixels, > 0
    Size units;                ///< units shown across the viewport, from (0, 0) at lower-left
    /// The texture the framebuffer draws into (a render texture's), whose content rectangle
    /// (Texture::contentRect) the renderer widens with every quad sent (but those of a blend
    /// whose source factor is ZERO, which never make a clear texel anything) and sets with every
    /// clear; null for the window.
    Texture* drawnInto = nullptr;
};

class Renderer {
  public:
    /// Most quads sent in one draw call; a longer run is split.
    static constexpr int kMaxQuadsPerBatch = 8192;
    /// Most quads held back before they go to GL (all runs together, uploaded at once).
    static constexpr int kMaxQueuedQuads = 32768;

    /// A renderer for `context`, which must be current; null (logged) when shaders or buffers
    /// cannot be made or when the context already has a renderer.
    static std::unique_ptr<Renderer> create(GlContext& context);
    /// The renderer of the current context, or null.
    static Renderer* current();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // ---- Frames ------------------------------------------------------------------------------

    /// Starts a frame on the context's framebuffer at its current size: resets the counters,
    /// sets every GL state the renderer uses (another user of the context may have changed it)
    /// and maps `units` (width and height > 0, finite) onto the whole frame; a zero size means
    /// one unit per pixel. False (logged, no frame) when a frame is already open or `units` is
    /// neither zero nor valid.
    bool beginFrame(Size units = {});
    /// Sends what is batched and closes the frame; ignored (logged) when no frame is open.
    void endFrame();
    /// True between beginFrame and endFrame.
    bool isInFrame() const { return inFrame_; }
    /// Counters since the last beginFrame or resetStats.
    const RenderStats& stats() const { return stats_; }
    /// Sets all counters to 0.
    void resetStats() { stats_ = {}; }

    // ---- Targets -----------------------------------------------------------------------------

    /// Makes `target` the place drawings go (after sending the batch); false (logged, nothing
    /// changed) when a size is not positive. Targets nest; at most kMaxTargetDepth.
    bool pushTarget(const RenderTarget& target);
    /// Returns to the target before the last push; ignored (logged) when none was pushed.
    void popTarget();
    /// Number of targets pushed and not yet popped.
    int targetDepth() const { return static_cast<int>(targets_.size()); }
    /// Deepest nesting of pushed targets.
    static constexpr int kMaxTargetDepth = 16;
    /// The target drawings go to now: the top pushed one, else the frame.
    RenderTarget currentTarget() const;
    /// Fills the current target with `color` (all four channels, whatever the colour mask).
    void clear(Color4F color);
    /// The colour the current target was last cleared to, when nothing has been drawn on it
    /// since (the clear is still held back); none otherwise.
    std::optional<Color4F> untouchedClear() const;
    /// Reads the current target back (after sending the batch): rows top-down, straight alpha.
    Image readPixels();

    // ---- Drawing -----------------------------------------------------------------------------

    /// Batches one quad of `texture` with `blend`; true when batched. A null or empty texture,
    /// or a culled quad (see the file comment), draws nothing and gives false.
    bool drawTexturedQuad(Texture* texture, const Quad& quad, BlendFunc blend);
    /// drawTexturedQuad for a sprite: also counted as one sprite visited and, when batched,
    /// one sprite drawn.
    bool drawSpriteQuad(Texture* texture, const Quad& quad, BlendFunc blend);
    /// Batches one quad of plain colour (the corners' colours) with `blend`; false when culled.
    bool drawColorQuad(const Quad& quad, BlendFunc blend);
    /// Channels later drawings may write; takes effect for the next quad batched.
    void setColorMask(ColorMask mask);
    /// The channels later drawings write; all four unless changed.
    ColorMask colorMask() const { return mask_; }
    /// Sends every batched quad to GL now (one upload, one draw call per run).
    void flush();
    /// Sends the batch and waits until GL has carried out every command (glFinish), so the
    /// time up to here includes the GPU's (or the software rasteriser's) work.
    void finish();
    /// An opaque rectangle hides queued quads under it when it covers at least this share of
    /// the target (1 / kSmallestHidingShare of its pixels) or all of the target or clip.
    static constexpr int kSmallestHidingShare = 64;
    /// A picture's opaque rectangle is drawn without blending, as a piece of its own (a draw
    /// call more for it and one for the rest), when it covers at least 1 / this of the target.
    static constexpr int kSmallestUnblendedShare = 8;
    /// Frames a smooth texture must be drawn only texel for pixel before it samples nearest.
    static constexpr int kExactFramesForNearest = 2;
    /// Between frames, once the last one has been shown (ignored, logged, inside one): switches
    /// the textures the last frames drew only texel for pixel to nearest sampling (see
    /// "Sampling"), then runs the tasks runBetweenFrames queued, in order. Nothing drawn before
    /// can still need those textures or wait for what the tasks do. The director calls it first
    /// in each of its frames.
    void betweenFrames();
    /// Between frames, when another scene comes on: every texture sampled nearest goes back to
    /// smooth sampling and must again be drawn only texel for pixel for a while before it
    /// switches, so that the new scene's first frame, which may draw a picture of the old one
    /// another way, changes no sampling inside it. Render textures' storage that has waited for
    /// reuse through two scene changes is let go of then (see RenderTexture::create). Ignored
    /// (logged) inside a frame.
    void restoreSmoothSampling();
    /// Queues `task` for the next betweenFrames: GL work (a read-back, a change of a texture)
    /// that inside a frame would wait for the drawings queued before it. Tasks still queued when
    /// the renderer goes are dropped unrun.
    void runBetweenFrames(std::function<void()> task);

    // ---- Clipping ----------------------------------------------------------------------------

    /// Limits later drawings on the current target to `rect` (the target's units, y up),
    /// intersected with the clip already in force there; an empty intersection draws nothing.
    /// False (logged, nothing changed) when `rect` is not finite or kMaxClipDepth clips are
    /// pushed. Every successful push needs one popClipRect.
    bool pushClipRect(Rect rect);
    /// Removes the last clip pushed; ignored (logged) when none is.
    void popClipRect();
    /// Number of clips pushed and not yet popped (on any target).
    int clipDepth() const { return static_cast<int>(clips_.size()); }
    static constexpr int kMaxClipDepth = 32;

    // ---- For GL object owners ------------------------------------------------------------------

    /// Sends the batch if it uses texture `name`. Call before changing its texels.
    void sendDrawingsOf(uint32_t name);
    /// True when the batch holds quads of texture `name`.
    bool isQueued(uint32_t name) const;
    /// Sends the batch if it uses texture `name`, and forgets whether `name` is bound and how it
    /// samples. Call before deleting the texture or changing its parameters.
    void forgetTexture(uint32_t name);
    /// forgetTexture for a texture about to be deleted: also forgets that drawings sample it.
    void forgetDeletedTexture(uint32_t name);
    /// Forgets that framebuffer `name` is bound (it is about to be deleted).
    void forgetFramebuffer(uint32_t name);
    /// Forgets every GL state the renderer keeps track of; the next drawing sets it all again.
    /// Call flush() before touching GL directly and this afterwards.
    void forgetGlState();
    /// Counts one GL call made outside the renderer that waits for the drawings queued before
    /// it (see "Waiting"); `what` names it in a Debug log line.
    void countSyncCall(const char* what);
    /// countSyncCall for a read-back (glReadPixels) made outside the renderer: it waits for every
    /// drawing sent before it, so that afterwards no texture is in flight.
    void countReadBack(const char* what);
    /// True when drawings sent since the last finish(), read-back or betweenFrames() sample
    /// texture `name`: an upload into it or a change of its parameters waits for them.
    bool isTextureInFlight(uint32_t name) const;

  private:
    explicit Renderer(GlContext& context);
    bool setUp();
    bool showsOnTarget(const Quad& quad) const;
    bool texelForPixel(const Quad& quad, int texelsWide, int texelsHigh) const;
    bool cropToContent(const Texture& texture, BlendFunc blend, Quad& quad) const;
    quad_shape::Box onExactTexels(const quad_shape::Rectangle& shape, quad_shape::Box box, int wide,
                                  int high) const;
    void widenDrawnContent(int firstQuad, int quads);
    // What is drawn from: its opacity and, for a smoothly sampled texture, its size (else 0).
    struct Source {
        bool opaque = false;   // every texel opaque (plain colour: true)
        bool nearest = false;  // a smooth texture drawn texel for pixel
        bool solid = false;    // an opaque part of a picture, drawn in a run of its own kind
    };
    void addQuad(uint32_t textureName, const Quad& quad, BlendFunc blend, Source source);
    bool addTexturedQuad(Texture* texture, uint32_t name, const Quad& quad, BlendFunc blend);
    int opaqueBoxes(const Quad& quad, const Texture* texture, quad_shape::Box (&boxes)[4]) const;
    void hideUnder(const Quad& quad, BlendFunc blend, const Texture* texture);
    bool addOpaqueParts(uint32_t textureName, const Quad& quad, const Quad& ownQuad,
                        BlendFunc blend, Source source, const Texture* texture);
    void hideQueuedUnder(const quad_shape::Box& hole);
    void dropHiddenDrawings(bool clearToo);
    void sendClear();
    void ensureBaseState();
    void ensureTarget();
    void applyBlend(bool blended, BlendFunc blend);
    void applyMask(ColorMask mask);
    void applyClip(bool enabled);
    void pointAttributesAt(int firstQuad);
    void countFill(int firstQuad, int quads, bool blended);
    void invalidateState();

    GlContext& context_;
    RenderStats stats_;
    bool inFrame_ = false;
    std::vector<RenderTarget> targets_;
    RenderTarget frameTarget_;

    // The fragment shader's forms: texel x colour, texel alone, colour alone.
    enum Shader { kTinted = 0, kUntinted = 1, kColorOnly = 2, kShaderCount = 3 };
    struct Program {
        uint32_t name = 0;
        int projectionLocation = -1;
        Size units;  // units its projection shows; zero when unknown
    };
    void useProgram(Shader shader);

    // GL objects
    Program programs_[kShaderCount];
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    uint32_t whiteTexture_ = 0;

    // State as GL has it; kUnknown when someone else may have changed it.
    static constexpr uint32_t kUnknown = 0xffffffffu;
    bool baseStateKnown_ = false;  // program, buffers, attributes, enables
    uint32_t boundTexture_ = kUnknown;
    uint32_t boundFramebuffer_ = kUnknown;
    RenderTarget boundTarget_;  // framebuffer, viewport and projection GL has
    int boundProgram_ = -1;
    BlendFunc boundBlend_{kUnknown, kUnknown};
    bool blendEnabled_ = false;
    bool blendEnabledKnown_ = false;
    ColorMask boundMask_;
    bool maskKnown_ = false;

    // Clips in pixels of the target they were pushed on; the top one applies while that target
    // is current.
    struct Clip {
        int x = 0, y = 0, width = 0, height = 0;
        int targetDepth = 0;
        bool operator==(const Clip&) const = default;
    };
    std::vector<Clip> clips_;
    Clip boundClip_;
    bool boundClipEnabled_ = false;
    bool clipKnown_ = false;

    // Quads waiting to be sent: runs of one texture, blend and mask, uploaded together and
    // drawn one call per run.
    struct Run {
        uint32_t texture = 0;
        BlendFunc blend;
        ColorMask mask;
        int firstQuad = 0;
        int quads = 0;
        bool blended = true;   // false: every quad replaces what is under it
        bool tinted = true;    // false: every corner is opaque white
        bool nearest = false;  // a smooth texture drawn texel for pixel by every quad
        bool solid = false;    // opaque parts of pictures: takes no quad that needs blending
    };
    // A clear of the current target not sent yet.
    bool clearPending_ = false;
    Color4F clearColor_;
    ColorMask mask_;
    std::vector<Run> runs_;
    std::vector<QuadVertex> vertices_;
    void noteSampling(const Run& run);
    // Smooth textures drawn texel for pixel, and how GL samples them now.
    struct SamplingNote {
        uint32_t texture = 0;
        bool sampledNearest = false;  // switched to nearest by betweenFrames
        bool drawnExactly = false;    // this frame: runs drawn texel for pixel
        bool drawnOtherwise = false;  // this frame: runs that need smooth sampling
        int exactFrames = 0;          // frames in a row drawn only texel for pixel
        int givenUp = 0;              // times a run needed smooth sampling back
    };
    std::vector<SamplingNote> sampling_;
    std::vector<std::function<void()>> betweenFrames_;
    // Textures sampled by drawings sent since the last finish().
    std::vector<uint32_t> inFlight_;
};

}  // namespace petal
