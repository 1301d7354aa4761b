// Internal: the GL textures of render textures that are gone, kept for the next render texture of
// the same size instead of new storage.
//
// A render texture's texture is lent from here (new or reused) and comes back when GL would
// delete it: when the texture object dies, or when a kept picture moves off it. Making window-sized
// storage costs the software rasteriser fresh pages, a zeroing pass and an unmap when it goes; a
// screen that makes the same render textures each time it is entered makes none of that again.
//
// What comes back rests until the renderer's next betweenFrames (the drawings that sampled it are
// done then, and its sampling parameters may change without waiting for them), then waits to be
// taken by a render texture of its context and its size (RGBA8, the only format render textures
// have). A texture taken is lent to one render texture at a time. The textures kept for a context
// hold at most kWindowsKept window-sized pictures' bytes (the context's frame); the ones unused the
// longest go first, and any left unused through kIdleSceneChanges scene changes are deleted (a
// screen left open keeps what waits, within that bound). All of a context's go when its renderer
// or the context goes (a lost context loses them too). Framebuffers are not
// kept: a texture left attached to one would make every later draw that samples it wait.
//
// One thread, the one that uses GL, as the rest of the renderer.
#pragma once

#include <cstdint>

namespace petal::render_target_pool {

/// Window-sized pictures whose bytes a context's pool holds at most.
inline constexpr int kWindowsKept = 3;
/// Scene changes a waiting texture is kept through unused: it serves the screen that comes next
/// (and the photograph of the one it leaves), and goes at the change after.
inline constexpr int kIdleSceneChanges = 2;

/// A waiting texture of the current context of `pixelsWide` x `pixelsHigh`, lent from now on to
/// the caller (give it back by deleting it through gl_objects::releaseTexture); 0 when none waits.
uint32_t take(int pixelsWide, int pixelsHigh);
/// Makes new textures of the current context of `pixelsWide` x `pixelsHigh` wait, each cleared
/// once so that its memory is in place, until `count` of that size wait or the bytes held would
/// pass the bound; the number made. For a screen's idle time before one that makes its render
/// textures in its first frame.
int prepare(int pixelsWide, int pixelsHigh, int count);
/// Registers a new texture `name` of the current context, of that size, as lent: when it is
/// released it comes back to the pool.
void lend(uint32_t name, int pixelsWide, int pixelsHigh);
/// Forgets that `name` is lent (a texture that is unfit to be reused): its release deletes it.
void disown(uint64_t contextId, uint32_t name);
/// For gl_objects: takes texture `name` of `contextId` back when it is lent and its context is
/// current with a renderer (true: not to be deleted); false for any other texture, which is then
/// deleted as usual (a lent one of a context not current stops being lent).
bool takeBack(uint64_t contextId, uint32_t name);
/// For the renderer, between frames: what rested since the last call waits to be taken.
void betweenFrames(uint64_t contextId);
/// For the renderer, when another scene comes on: deletes the textures that have waited through
/// kIdleSceneChanges scene changes.
void sceneChanged(uint64_t contextId);
/// For the renderer and the context as they go: deletes the context's held textures (see
/// gl_objects.h) and stops lending its textures, whose releases then delete them.
void dropContext(uint64_t contextId);

}  // namespace petal::render_target_pool
