// petal/memory_release.h - giving freed memory back to the system.
//
// glibc's allocator keeps memory the game has freed for later allocations: blocks below its
// mmap threshold come from the heap, and that threshold rises (up to 32 MiB) each time a mapped
// block is freed, so after a few screens every decoded picture and render texture lives in the
// heap, and a long session holds well over a hundred MiB of free memory it never returns. Two
// calls bound that:
//   - keepLargeBlocksMapped() fixes the threshold at kLargeBlockBytes, so that every large
//     buffer (a decoded picture, a window's pixels) is mapped on its own and goes back to the
//     system as it is freed;
//   - releaseFreeMemory() returns the free memory at the heap's top and in its free pages
//     (malloc_trim), for the director to call when a screen has been replaced.
// Where the C library has no such calls (bionic, musl, the sanitizers' allocators, which ignore
// them) both do nothing. Both are cheap enough for a screen change, not for every frame.
#pragma once

#include <cstddef>

namespace petal {

/// Blocks at least this large are mapped on their own once keepLargeBlocksMapped() has run.
inline constexpr size_t kLargeBlockBytes = 256 * 1024;

/// Fixes the allocator's mmap threshold at kLargeBlockBytes (see the file comment). Any thread,
/// any time; the first call at start-up is the one that counts.
void keepLargeBlocksMapped();

/// Gives the allocator's free memory back to the system where the C library can (see the file
/// comment).
void releaseFreeMemory();

}  // namespace petal
