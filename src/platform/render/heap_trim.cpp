#include "platform/render/heap_trim.hpp"

// Any C library header first: it is what defines __GLIBC__ (without one the trim below was
// left out unseen).
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vw {

void release_free_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace vw
