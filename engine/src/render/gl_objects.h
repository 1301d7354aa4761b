// Internal: deleting GL objects that outlive the moment they could be deleted.
//
// Textures and framebuffers remember the context that made them. Releasing one while that context
// is current deletes it at once (after telling the context's renderer to forget it, so that a
// reused name is never taken for the old binding); while the context is alive but not current the
// deletion waits for its next make-current; after the context is gone there is nothing to do.
// A render texture's texture is not deleted while its context is current: it goes back to the
// render-target pool (render/render_target_pool.h), which deletes it through here in its time.
#pragma once

#include <cstdint>

namespace petal::gl_objects {

/// Id of the current context, or 0 when none is current.
uint64_t currentContextId();

/// Deletes texture `name` made in context `contextId` (now or later, see above).
void releaseTexture(uint64_t contextId, uint32_t name);
/// Deletes framebuffer `name` made in context `contextId`.
void releaseFramebuffer(uint64_t contextId, uint32_t name);

}  // namespace petal::gl_objects
