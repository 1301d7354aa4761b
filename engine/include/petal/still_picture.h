// petal/still_picture.h - the still first part of a node's drawing, drawn from one picture.
//
// A screen that lays a pop-up over a frozen scene draws the same pixels under the pop-up frame
// after frame. A StillPicture draws that part once into a render texture of the current target's
// own pixel size, showing the target's own units, so that every pixel of it is what drawing the
// nodes directly gives there; while the part stays still, the picture stands in for it: one quad
// over the whole target, drawn texel for pixel. A picture that is opaque all over (the part drawn
// over the frame's opaque clear, see below) is drawn without blending and hides what lies under
// it, as any opaque picture does (see renderer.h, "Fill" and "Hidden drawings").
//
// The still part of `root` is its drawing in draw order up to and including the subtree of
// `last`, a descendant of it (all of `root`'s drawing when `last` is null); whatever `root` draws
// after that (a pop-up's moving buttons, a countdown's number) is drawn directly over the picture
// every frame. `root` and the ancestors of `last` are drawn by Node::visit's own rule (children of
// negative z-order, the node, the rest), not by an override of visit; every other node is drawn
// by its own visit. Typically `root` calls this from its own visit override.
//
// What lies under: when nothing has been drawn on the target since its clear (the part is the
// first thing of a frame), the picture starts from that clear colour, and so holds exactly the
// target's pixels; otherwise it starts transparent and is laid over what is there with the
// premultiplied blend, exact wherever the part itself is opaque.
//
// The picture is drawn again when markChanged() was called, when the target's pixel size or units
// change (a resize), when the transform down to `root` or `last` changes, after a touch event (a
// handler may have changed anything, a pressed menu item its picture), and it is let go of (and
// the part drawn directly) while anything in the still part moves by itself: a node of it with an
// action running, or a node wholly inside it with a timer or update that is not paused (but an
// idle particle system: not emitting, no particle alive). What else
// changes the part (a label's text set, a timer of `root` or of an ancestor of `last` moving
// something) is for the caller to mark. Inside a render texture (a target pushed over the frame)
// and under a colour mask the part is drawn directly and the picture is left as it is.
//
// A new picture is drawn into a render texture and kept (RenderTexture::keepPicture): it moves
// onto a plain texture between the frames, where its opaque rectangles are found. release() (or
// destroying the StillPicture) lets it go. Not thread-safe; used while the GL context of the
// renderer is current.
#pragma once

#include <cstdint>
#include <vector>

#include "petal/geometry.h"
#include "petal/ref_ptr.h"

namespace petal {

class Node;
class Renderer;
class RenderTexture;

class StillPicture {
  public:
    StillPicture();
    ~StillPicture();
    StillPicture(const StillPicture&) = delete;
    StillPicture& operator=(const StillPicture&) = delete;

    /// Draws `root` (if visible) as root->visit(renderer, parentToWorld) would, the still part
    /// through `last` (null: all of it) from the picture, drawn first when there is none fit for
    /// this target. `last` that is not a descendant of `root` counts as null.
    void visit(Renderer& renderer, Node& root, const Affine& parentToWorld, const Node* last);
    /// The still part has changed: the next visit draws it into a new picture.
    void markChanged() { changed_ = true; }
    /// Lets the picture go; the next visit draws a new one.
    void release();
    /// True while a picture is held.
    bool holdsPicture() const;
    /// The last child of `root` in draw order before the first one with something in its subtree
    /// that moves by itself (see the file comment); null when the first one does or there are
    /// none. The longest still part made of whole children.
    static const Node* lastStillChild(const Node& root);
    /// How many pictures have been drawn so far (each costs the part's drawing once).
    int picturesDrawn() const { return picturesDrawn_; }

  private:
    enum class Part { Still, Live, All };
    struct Key {
        uint32_t framebuffer = 0;
        int pixelsWide = 0;
        int pixelsHigh = 0;
        Size units;
        Affine toLast;  // the transform down to `last` (to the root when there is none)
        const Node* last = nullptr;
        bool pathShown = true;  // every node of the chain down to `last` visible
        uint64_t touchEvents = 0;
        bool operator==(const Key&) const = default;
    };
    void walk(Renderer& renderer, Node& node, const Affine& parentToWorld, Part part,
              bool& passed) const;
    void drawChild(Renderer& renderer, Node& child, const Affine& toWorld, Part part,
                   bool& passed) const;
    bool isOnPath(const Node& node) const;
    bool stillPartMoves(const Node& root) const;
    bool drawPicture(Renderer& renderer, Node& root, const Affine& parentToWorld);
    void drawQuad(Renderer& renderer) const;

    RefPtr<RenderTexture> picture_;
    Key key_;
    bool changed_ = false;
    int picturesDrawn_ = 0;
    // The visit under way: `last` and the chain from a child of the root down to it.
    const Node* last_ = nullptr;
    std::vector<const Node*> path_;
};

}  // namespace petal
