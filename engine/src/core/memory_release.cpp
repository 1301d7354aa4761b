/*
 * Tunes glibc's allocator to map large blocks separately and to return free memory on request; on
 * other C libraries both calls do nothing.
 */
#include "petal/memory_release.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace petal {

void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
#endif
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace petal
