#include "render/render_target_pool.h"

#include <algorithm>
#include <vector>

#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "render/gl_objects.h"
#include "render/texture_binding.h"

namespace petal::render_target_pool {
namespace {

struct Storage {
    uint64_t context = 0;
    uint32_t name = 0;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    int64_t bytes() const { return int64_t{pixelsWide} * pixelsHigh * 4; }
};

struct Held {
    Storage storage;
    bool resting = true;      // back since the last betweenFrames
    uint64_t since = 0;       // the context's frame it came back or began to wait in
    uint64_t sinceScene = 0;  // the context's scene changes when it began to wait
};

struct ContextCount {
    uint64_t context = 0;
    uint64_t frames = 0;
    uint64_t sceneChanges = 0;
};

// Never destroyed: textures held by other statics may come back during exit.
struct Pool {
    std::vector<Held> held;
    std::vector<Storage> lent;
    std::vector<ContextCount> counts;
};

Pool& pool() {
    static auto* made = new Pool();
    return *made;
}

ContextCount& countFor(uint64_t context) {
    std::vector<ContextCount>& counts = pool().counts;
    for (ContextCount& count : counts) {
        if (count.context == context) {
            return count;
        }
    }
    return counts.emplace_back(ContextCount{context});
}

int64_t capFor(const GlContext& context) {
    return int64_t{kWindowsKept} * context.framePixelsWide() * context.framePixelsHigh() * 4;
}

int64_t heldBytes(uint64_t context) {
    int64_t bytes = 0;
    for (const Held& held : pool().held) {
        if (held.storage.context == context) {
            bytes += held.storage.bytes();
        }
    }
    return bytes;
}

// Not lent (any more), so the release deletes it as any texture's (see gl_objects.h).
void deleteHeld(const Storage& storage) {
    gl_objects::releaseTexture(storage.context, storage.name);
}

// Deletes the held textures `which` picks.
template <typename Which>
void deleteHeldWhere(const Which& which) {
    std::vector<Held>& all = pool().held;
    std::vector<Storage> gone;
    for (const Held& held : all) {
        if (which(held)) {
            gone.push_back(held.storage);
        }
    }
    std::erase_if(all, which);
    for (const Storage& storage : gone) {
        deleteHeld(storage);
    }
}

// Deletes the context's held textures that came back or began to wait earliest (but `keep`)
// until their bytes fit under `cap`.
void trimTo(uint64_t context, int64_t cap, uint32_t keep) {
    std::vector<Held>& all = pool().held;
    int64_t bytes = heldBytes(context);
    while (bytes > cap) {
        auto oldest = all.end();
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (it->storage.context == context && it->storage.name != keep &&
                (oldest == all.end() || it->since < oldest->since)) {
                oldest = it;
            }
        }
        if (oldest == all.end()) {
            return;
        }
        const Storage gone = oldest->storage;
        all.erase(oldest);
        bytes -= gone.bytes();
        deleteHeld(gone);
    }
}

}  // namespace

int prepare(int pixelsWide, int pixelsHigh, int count) {
    GlContext* context = GlContext::current();
    if (context == nullptr || context->renderer() == nullptr || pixelsWide <= 0 ||
        pixelsHigh <= 0) {
        return 0;
    }
    const uint64_t id = context->id();
    const int64_t bytes = Storage{id, 0, pixelsWide, pixelsHigh}.bytes();
    const auto waiting =
        std::count_if(pool().held.begin(), pool().held.end(), [&](const Held& held) {
            return held.storage.context == id && held.storage.pixelsWide == pixelsWide &&
                   held.storage.pixelsHigh == pixelsHigh;
        });
    int made = 0;
    Renderer* renderer = context->renderer();
    for (auto n = waiting; n < count && heldBytes(id) + bytes <= capFor(*context); ++n) {
        renderer->flush();
        // The renderer binds again what it needs after forgetGlState below.
        const GLuint name = texture_binding::makeEmptyTexture(pixelsWide, pixelsHigh);
        bool complete = false;
        {
            // Cleared once, so that its memory is in place before a screen needs it.
            const texture_binding::FramebufferOver over(name);
            complete = over.isComplete();
            if (complete) {
                glDisable(GL_SCISSOR_TEST);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
        renderer->forgetGlState();
        if (!complete || glGetError() != GL_NO_ERROR) {
            glDeleteTextures(1, &name);
            break;
        }
        // Never sampled, so it need not rest.
        const ContextCount& counted = countFor(id);
        pool().held.push_back(
            {{id, name, pixelsWide, pixelsHigh}, false, counted.frames, counted.sceneChanges});
        ++made;
    }
    return made;
}

uint32_t take(int pixelsWide, int pixelsHigh) {
    const uint64_t context = gl_objects::currentContextId();
    std::vector<Held>& all = pool().held;
    // The one back last: the likeliest to be in the processor's caches still.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Storage& storage = it->storage;
        if (!it->resting && storage.context == context && storage.pixelsWide == pixelsWide &&
            storage.pixelsHigh == pixelsHigh) {
            const Storage taken = storage;
            all.erase(std::next(it).base());
            pool().lent.push_back(taken);
            return taken.name;
        }
    }
    return 0;
}

void lend(uint32_t name, int pixelsWide, int pixelsHigh) {
    const uint64_t context = gl_objects::currentContextId();
    if (name != 0 && context != 0) {
        pool().lent.push_back({context, name, pixelsWide, pixelsHigh});
    }
}

void disown(uint64_t contextId, uint32_t name) {
    std::erase_if(pool().lent, [&](const Storage& storage) {
        return storage.context == contextId && storage.name == name;
    });
}

bool takeBack(uint64_t contextId, uint32_t name) {
    std::vector<Storage>& lent = pool().lent;
    const auto it = std::find_if(lent.begin(), lent.end(), [&](const Storage& storage) {
        return storage.context == contextId && storage.name == name;
    });
    if (it == lent.end()) {
        return false;
    }
    const Storage storage = *it;
    lent.erase(it);
    GlContext* context = GlContext::current();
    if (context == nullptr || context->id() != contextId || context->renderer() == nullptr ||
        storage.bytes() > capFor(*context)) {
        return false;
    }
    // Queued drawings that sample it go first; what the renderer knows of the name is forgotten.
    // Drawings sent keep it in flight until the frame is done, which the resting waits for.
    context->renderer()->forgetTexture(name);
    pool().held.push_back({storage, true, countFor(contextId).frames});
    trimTo(contextId, capFor(*context), name);
    return true;
}

void betweenFrames(uint64_t contextId) {
    ContextCount& count = countFor(contextId);
    ++count.frames;
    for (Held& held : pool().held) {
        if (held.storage.context == contextId && held.resting) {
            held.resting = false;
            held.since = count.frames;
            held.sinceScene = count.sceneChanges;
        }
    }
}

void sceneChanged(uint64_t contextId) {
    const uint64_t now = ++countFor(contextId).sceneChanges;
    deleteHeldWhere([&](const Held& held) {
        return held.storage.context == contextId && !held.resting &&
               now - held.sinceScene >= kIdleSceneChanges;
    });
}

void dropContext(uint64_t contextId) {
    deleteHeldWhere([&](const Held& held) { return held.storage.context == contextId; });
    Pool& all = pool();
    std::erase_if(all.lent, [&](const Storage& storage) { return storage.context == contextId; });
    std::erase_if(all.counts,
                  [&](const ContextCount& count) { return count.context == contextId; });
}

}  // namespace petal::render_target_pool
