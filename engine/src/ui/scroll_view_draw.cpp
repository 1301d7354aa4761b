// The scroll view's drawing: its subtree, clipped to the view rectangle.
#include "petal/renderer.h"
#include "petal/scroll_view.h"

namespace petal {

void ScrollView::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    if (!clipping_) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    const Affine toWorld = parentToWorld * nodeToParentTransform();
    const bool clipped = renderer.pushClipRect(toWorld.applyToRect({{0.0f, 0.0f}, viewSize_}));
    Layer::visit(renderer, parentToWorld);
    if (clipped) {
        renderer.popClipRect();
    }
}

}  // namespace petal
