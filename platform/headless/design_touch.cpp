#include "headless/design_touch.h"

#include "petal/director.h"

namespace runner {

void queueDesignTouch(petal::TouchPhase phase, petal::Vec2 design) {
    petal::Director& director = petal::Director::shared();
    director.queueTouch(phase, kScriptFinger, director.view().convertToView(design));
}

}  // namespace runner
