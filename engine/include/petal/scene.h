// petal/scene.h - the root of a tree the director runs.
//
// A scene is as large as the window when it is initialised, is placed by its lower-left corner
// (normally the origin) and turns and scales about its anchor, the centre, so a scene scaled to
// 0.9 vertically with anchor (0.5, 1) keeps its top edge. It draws nothing itself. The director
// keeps the running scene and a stack of suspended ones (petal/director.h).
#pragma once

#include "petal/node.h"

namespace petal {

class Scene : public Node {
  public:
    /// A new empty window-sized scene, autoreleased.
    static Scene* create();
    bool init() override;

    /// Use the create functions; public so that createNode can allocate the class.
    Scene();

  protected:
    ~Scene() override;
};

}  // namespace petal
