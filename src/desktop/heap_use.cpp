// The allocator's settings for the window's process (glibc's malloc; elsewhere nothing).
#include "desktop/heap_use.h"

#include <cstdlib>  // any of the C library's headers defines __GLIBC__

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace meridan {

void share_one_heap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace meridan
