// Layers and scenes share one shape: as large as the window, placed by the lower-left corner,
// turning and scaling about the centre.
#pragma once

#include "petal/director.h"
#include "petal/node.h"

namespace petal {

inline void makeWindowSized(Node& node) {
    node.setContentSize(Director::shared().winSize());
    node.setIgnoresAnchorForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
}

}  // namespace petal
