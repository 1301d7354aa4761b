// petal/frame_stats.h - what one frame of the director cost, read after the frame.
//
// The director fills one FrameStats per animated frame (Director::frameStats()). The renderer's
// counters cover the whole frame step: drawing into render textures by touch handlers, timers
// and actions counts as well as the frame's own pass. The game's time is measured on the loop's
// thread with a steady clock: input dispatch, timers, actions, the scene change and the scene
// walk (with the batches it sends on the way), but not the frame's last flush nor waiting for
// the GPU, which belong to the runner's frame time.
#pragma once

#include <cstdint>

#include "petal/renderer.h"

namespace petal {

/// The figures of one animated frame.
struct FrameStats {
    uint64_t frame = 0;   ///< the frame they belong to (Director::frameCount() after it); 0: none
    RenderStats render;   ///< renderer counters over the frame step (see the file comment)
    double gameMs = 0.0;  ///< the game's own time in the step, in milliseconds
};

}  // namespace petal
