#include "petal/still_picture.h"

#include <algorithm>
#include <optional>

#include "petal/action_manager.h"
#include "petal/blend_func.h"
#include "petal/node.h"
#include "petal/particle_system.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/scheduler.h"
#include "petal/touch_dispatcher.h"

namespace petal {
namespace {

bool hasRunningActions(const Node& node) {
    const ActionManager& actions = ActionManager::shared();
    return actions.numberOfRunningActionsInTarget(&node) > 0 && !actions.isTargetPaused(&node);
}

// A particle system stays scheduled while it is in a running tree; idle (emitting nothing, no
// particle alive) it changes no pixel.
bool isTicking(const Node& node) {
    if (!Scheduler::shared().isTargetTicking(&node)) {
        return false;
    }
    const auto* particles = dynamic_cast<const ParticleSystem*>(&node);
    return particles == nullptr || particles->isActive() || particles->particleCount() > 0;
}

bool subtreeMoves(const Node& node) {
    if (hasRunningActions(node) || isTicking(node)) {
        return true;
    }
    return std::any_of(node.children().begin(), node.children().end(),
                       [](const Node* child) { return subtreeMoves(*child); });
}

}  // namespace

const Node* StillPicture::lastStillChild(const Node& root) {
    const Node* last = nullptr;
    for (const Node* child : root.children()) {
        if (subtreeMoves(*child)) {
            break;
        }
        last = child;
    }
    return last;
}

StillPicture::StillPicture() = default;
StillPicture::~StillPicture() = default;

void StillPicture::release() {
    picture_.reset();
}

bool StillPicture::holdsPicture() const {
    return static_cast<bool>(picture_);
}

void StillPicture::visit(Renderer& renderer, Node& root, const Affine& parentToWorld,
                         const Node* last) {
    if (!root.isVisible()) {
        return;
    }
    // The chain from a child of the root down to `last`, and what it puts `last` at.
    path_.clear();
    last_ = nullptr;
    Affine toLast = parentToWorld * root.nodeToParentTransform();
    bool pathShown = true;
    const Node* node = last;
    for (; node != nullptr && node != &root; node = node->parent()) {
        path_.push_back(node);
    }
    if (node == &root && last != nullptr) {
        std::reverse(path_.begin(), path_.end());
        for (const Node* step : path_) {
            toLast = toLast * step->nodeToParentTransform();
            pathShown = pathShown && step->isVisible();
        }
        last_ = last;
    } else {
        path_.clear();
    }

    bool passed = false;
    if (renderer.targetDepth() > 0 || renderer.colorMask() != ColorMask::all()) {
        walk(renderer, root, parentToWorld, Part::All, passed);
        return;
    }
    if (stillPartMoves(root)) {
        release();
        walk(renderer, root, parentToWorld, Part::All, passed);
        return;
    }
    const RenderTarget target = renderer.currentTarget();
    const Key key{target.framebuffer,
                  target.pixelsWide,
                  target.pixelsHigh,
                  target.units,
                  toLast,
                  last_,
                  pathShown,
                  TouchDispatcher::shared().eventsDelivered()};
    if (!picture_ || changed_ || !(key == key_)) {
        release();
        if (!drawPicture(renderer, root, parentToWorld)) {
            walk(renderer, root, parentToWorld, Part::All, passed);
            return;
        }
        key_ = key;
        changed_ = false;
    }
    drawQuad(renderer);
    if (last_ != nullptr) {
        walk(renderer, root, parentToWorld, Part::Live, passed);
    }
}

// The part in draw order: the children before the chain's next node are wholly inside it, the
// chain's nodes themselves only by their own actions, `last` wholly.
bool StillPicture::stillPartMoves(const Node& root) const {
    if (hasRunningActions(root)) {
        return true;
    }
    const Node* node = &root;
    for (const Node* next : path_) {
        for (const Node* child : node->children()) {
            if (child == next) {
                break;
            }
            if (subtreeMoves(*child)) {
                return true;
            }
        }
        if (next == last_) {
            return subtreeMoves(*next);
        }
        if (hasRunningActions(*next)) {
            return true;
        }
        node = next;
    }
    return std::any_of(root.children().begin(), root.children().end(),
                       [](const Node* child) { return subtreeMoves(*child); });
}

bool StillPicture::isOnPath(const Node& node) const {
    return &node != last_ && std::find(path_.begin(), path_.end(), &node) != path_.end();
}

// `node` is the root or on the chain to `last`: drawn by Node::visit's rule, each of its drawings
// only when it falls in `part` (before `last` is passed: the still part).
void StillPicture::walk(Renderer& renderer, Node& node, const Affine& parentToWorld, Part part,
                        bool& passed) const {
    if (!node.isVisible()) {
        passed = passed || last_ != nullptr;
        return;
    }
    const Affine toWorld = parentToWorld * node.nodeToParentTransform();
    const std::vector<Node*>& children = node.children();
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) {
        drawChild(renderer, *children[i], toWorld, part, passed);
    }
    if (part == Part::All || (part == Part::Still) != passed) {
        node.draw(renderer, toWorld);
    }
    for (; i < children.size(); ++i) {
        drawChild(renderer, *children[i], toWorld, part, passed);
    }
}

void StillPicture::drawChild(Renderer& renderer, Node& child, const Affine& toWorld, Part part,
                             bool& passed) const {
    if (&child == last_) {
        if (part != Part::Live) {
            child.visit(renderer, toWorld);
        }
        passed = true;
    } else if (isOnPath(child)) {
        walk(renderer, child, toWorld, part, passed);
    } else if (part == Part::All || (part == Part::Still) != passed) {
        child.visit(renderer, toWorld);
    }
}

// Into a render texture of the target's pixels showing its units, over what the target holds
// when that is its opaque clear alone.
bool StillPicture::drawPicture(Renderer& renderer, Node& root, const Affine& parentToWorld) {
    const RenderTarget target = renderer.currentTarget();
    const std::optional<Color4F> under = renderer.untouchedClear();
    const Color4F base = under && under->a == 1.0f ? *under : Color4F{};
    RenderTexture* picture = RenderTexture::create(target.pixelsWide, target.pixelsHigh);
    if (picture == nullptr || !picture->beginShowing(target.units)) {
        return false;
    }
    picture->clear(base.r, base.g, base.b, base.a);
    bool passed = false;
    walk(renderer, root, parentToWorld, Part::Still, passed);
    picture->end();
    picture->keepPicture();
    picture_.reset(picture);
    ++picturesDrawn_;
    return true;
}

// Texel for pixel over the whole target; texture row 0 is the picture's bottom row.
void StillPicture::drawQuad(Renderer& renderer) const {
    const float w = key_.units.width;
    const float h = key_.units.height;
    const Quad quad{{{{0.0f, 0.0f}, 0.0f, 0.0f},
                     {{w, 0.0f}, 1.0f, 0.0f},
                     {{0.0f, h}, 0.0f, 1.0f},
                     {{w, h}, 1.0f, 1.0f}}};
    renderer.drawTexturedQuad(picture_->texture(), quad, BlendFunc::premultiplied());
}

}  // namespace petal
