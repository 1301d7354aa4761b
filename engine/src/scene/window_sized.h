// Layers and scenes share one shape: as large as the window, placed by the lower-left corner,
// turning and scaling about the centre.
#pragma once

#include "petal/node.h"
#include "petal/view.h"

namespace petal {

inline void makeWindowSized(Node& node) {
    node.setContentSize(View::shared().designSize());
    node.setIgnoresAnchorForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
}

}  // namespace petal
