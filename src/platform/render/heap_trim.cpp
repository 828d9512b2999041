#include "platform/render/heap_trim.hpp"

// Any C library header first: it is what defines __GLIBC__ (without one the trim below was
// left out unseen).
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#endif

namespace vw {

void release_free_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

#if defined(__linux__)
namespace {

// One mapping of /proc/self/smaps as far as it matters here.
struct Mapping {
    unsigned long start = 0, end = 0;
    bool code = false;  // read-only (never writable now), backed by a file
    long resident_kb = 0, anonymous_kb = 0;

    void release() const {
        // Only pages identical to the file's: any written page (anonymous) would be lost.
        if (code && resident_kb > 0 && anonymous_kb == 0)
            madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
};

}  // namespace
#endif

void release_idle_code() {
#if defined(__linux__)
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return;
    // The whole file first: dropping pages while reading would change what is read.
    constexpr int kMaxMappings = 4096;
    static Mapping mappings[kMaxMappings];
    int n = 0;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long start = 0, end = 0;
        char perms[8] = {};
        unsigned long offset = 0, inode = 0;
        char device[16] = {};
        int path_at = 0;
        if (std::sscanf(line, "%lx-%lx %7s %lx %15s %lu %n", &start, &end, perms, &offset, device,
                        &inode, &path_at) >= 6) {
            if (n == kMaxMappings) break;
            Mapping& m = mappings[n++];
            m = {};
            m.start = start;
            m.end = end;
            // Shared libraries only: their files do not change under a running program.
            m.code = perms[1] == '-' && perms[3] == 'p' && inode != 0 && path_at > 0 &&
                     line[path_at] == '/' && std::strstr(line + path_at, ".so") != nullptr;
            continue;
        }
        if (n == 0) continue;
        long kb = 0;
        if (std::sscanf(line, "Rss: %ld kB", &kb) == 1)
            mappings[n - 1].resident_kb = kb;
        else if (std::sscanf(line, "Anonymous: %ld kB", &kb) == 1)
            mappings[n - 1].anonymous_kb = kb;
    }
    std::fclose(f);
    for (int i = 0; i < n; ++i) mappings[i].release();
#endif
}

}  // namespace vw
