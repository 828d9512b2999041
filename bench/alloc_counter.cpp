#include "alloc_counter.hpp"

#include <execinfo.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constexpr int kDepth = 24, kTracesPerFrame = 16;

struct Trace {
    std::size_t bytes = 0;
    int depth = 0;
    void* frames[kDepth];
};

std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
// Traces are taken on the benchmark's own thread only: the rest is plain data.
int g_traces_left = 0;
Trace g_traces[kTracesPerFrame];
int g_trace_count = 0;

void* counted(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_traces_left > 0 && g_trace_count < kTracesPerFrame) {
            Trace& t = g_traces[g_trace_count++];
            g_counting = false;  // backtrace may allocate on its first call
            t.bytes = n;
            t.depth = backtrace(t.frames, kDepth);
            g_counting = true;
        }
    }
    return std::malloc(n ? n : 1);
}

}  // namespace

// Replacements of the global allocation functions pair malloc with free on purpose. Kept out
// of line: inlined, g++ pairs the free() with the new-expression it came from and calls it a
// mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
[[gnu::noinline]] void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace vw::bench {

void set_counting(bool on) {
    g_counting.store(on, std::memory_order_relaxed);
}

long long allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

void reset_allocations() {
    g_allocations.store(0, std::memory_order_relaxed);
}

void trace_from_environment() {
    const char* n = std::getenv("VW_ALLOC_TRACE");
    g_traces_left = n ? std::atoi(n) : 0;
    g_trace_count = 0;
}

void end_frame(bool print, const char* what) {
    for (int i = 0; print && i < g_trace_count && g_traces_left > 0; ++i) {
        --g_traces_left;
        std::fprintf(stderr, "--- allocation of %zu bytes in %s\n", g_traces[i].bytes, what);
        backtrace_symbols_fd(g_traces[i].frames, g_traces[i].depth, 2);
    }
    g_trace_count = 0;
}

}  // namespace vw::bench
