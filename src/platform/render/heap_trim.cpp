#include "platform/render/heap_trim.hpp"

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
