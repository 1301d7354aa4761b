/*
 * Tracks the live contexts, which one is current, and the GL names that wait for their context
 * before they can be deleted. A release finds its context by id, then the name is ignored, kept by
 * the render-target pool, deleted at once or queued. didBecomeCurrent() and willBeDestroyed()
 * empty that queue, so the platform classes have to call them while GL calls reach this context.
 */
#include "petal/runner/gl_context.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "petal/renderer.h"
#include "render/gl_objects.h"
#include "render/render_target_pool.h"

namespace petal {
namespace {

struct ContextEntry {
    GlContext* context = nullptr;
    std::vector<uint32_t> textures;  // waiting for the context to be current
    std::vector<uint32_t> framebuffers;
};

// Never destroyed: textures held by other statics may be released during exit, after a static
// registry would already be gone.
std::vector<ContextEntry>& registry() {
    static auto* entries = new std::vector<ContextEntry>();
    return *entries;
}

GlContext*& currentContext() {
    static GlContext* current = nullptr;
    return current;
}

// The constructor increments before it reads, so the first context gets id 1 and 0 stays free to
// mean "no context", as currentContextId() returns it.
uint64_t& lastId() {
    static uint64_t id = 0;
    return id;
}

ContextEntry* entryFor(uint64_t id) {
    for (ContextEntry& entry : registry()) {
        if (entry.context->id() == id) {
            return &entry;
        }
    }
    return nullptr;
}

void deleteNow(GlContext& context, const std::vector<uint32_t>& textures,
               const std::vector<uint32_t>& framebuffers) {
    Renderer* renderer = context.renderer();
    for (const uint32_t name : textures) {
        if (renderer != nullptr) {
            renderer->forgetDeletedTexture(name);
        }
        glDeleteTextures(1, &name);
    }
    for (const uint32_t name : framebuffers) {
        if (renderer != nullptr) {
            renderer->forgetFramebuffer(name);
        }
        glDeleteFramebuffers(1, &name);
    }
}

void runWaitingDeletions(ContextEntry& entry) {
    if (entry.textures.empty() && entry.framebuffers.empty()) {
        return;
    }
    // The names leave the entry before the first delete, so a later drain cannot delete them a
    // second time.
    const std::vector<uint32_t> textures = std::move(entry.textures);
    const std::vector<uint32_t> framebuffers = std::move(entry.framebuffers);
    entry.textures.clear();
    entry.framebuffers.clear();
    deleteNow(*entry.context, textures, framebuffers);
}

void release(uint64_t contextId, uint32_t name, bool isTexture) {
    if (name == 0) {
        return;
    }
    ContextEntry* entry = entryFor(contextId);
    if (entry == nullptr) {
        return;  // the context and all its objects are gone
    }
    // The pool is asked before the current context is looked at; once it says it took the texture,
    // the name must be neither deleted nor queued here.
    if (isTexture && render_target_pool::takeBack(contextId, name)) {
        return;  // kept for the next render texture of its size
    }
    if (currentContext() == entry->context) {
        deleteNow(*entry->context,
                  isTexture ? std::vector<uint32_t>{name} : std::vector<uint32_t>{},
                  isTexture ? std::vector<uint32_t>{} : std::vector<uint32_t>{name});
        return;
    }
    (isTexture ? entry->textures : entry->framebuffers).push_back(name);
}

}  // namespace

GlContext::GlContext() : id_(++lastId()) {
    registry().push_back(ContextEntry{this, {}, {}});
}

GlContext::~GlContext() {
    auto& entries = registry();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [this](const ContextEntry& e) { return e.context == this; }),
                  entries.end());
    // The entry is already erased, so a release for this id made from here on finds nothing and
    // makes no GL call.
    render_target_pool::dropContext(id_);  // its objects are gone with it
    if (currentContext() == this) {
        currentContext() = nullptr;
    }
}

GlContext* GlContext::current() {
    return currentContext();
}

GlContext* GlContext::find(uint64_t id) {
    ContextEntry* entry = entryFor(id);
    return entry != nullptr ? entry->context : nullptr;
}

// Call it only after the platform has really switched contexts, since the drain issues glDelete
// calls straight away.
void GlContext::didBecomeCurrent() {
    currentContext() = this;
    if (ContextEntry* entry = entryFor(id_)) {
        runWaitingDeletions(*entry);
    }
}

void GlContext::willBeDestroyed() {
    if (currentContext() == this) {
        // The pool is emptied while the entry is still registered and the context current, so
        // textures released by it can still be deleted through GL; the names queued earlier
        // follow.
        render_target_pool::dropContext(id_);
        if (ContextEntry* entry = entryFor(id_)) {
            runWaitingDeletions(*entry);
        }
    }
}

namespace gl_objects {

uint64_t currentContextId() {
    GlContext* context = currentContext();
    return context != nullptr ? context->id() : 0;
}

void releaseTexture(uint64_t contextId, uint32_t name) {
    release(contextId, name, true);
}

void releaseFramebuffer(uint64_t contextId, uint32_t name) {
    release(contextId, name, false);
}

}  // namespace gl_objects
}  // namespace petal
