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
// Traces are taken on the counting program's own thread only: the rest is plain data.
int g_traces_left = 0;
Trace g_traces[kTracesPerFrame];
int g_trace_count = 0;

void count(std::size_t n) {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_traces_left > 0 && g_trace_count < kTracesPerFrame) {
        Trace& t = g_traces[g_trace_count++];
        g_counting = false;  // backtrace may allocate on its first call
        t.bytes = n;
        t.depth = backtrace(t.frames, kDepth);
        g_counting = true;
    }
}

void* allocate(std::size_t n) noexcept {
    count(n);
    return std::malloc(n ? n : 1);
}

void* allocate(std::size_t n, std::align_val_t a) noexcept {
    count(n);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const auto align = static_cast<std::size_t>(a);
    return std::aligned_alloc(align, (n + align - 1) / align * align);
}

}  // namespace

// Every form is replaced, so that whatever one part of a program allocates with one form and
// frees with another stays ours: left alone, a sanitizer's own array or nothrow forms would
// neither be counted nor pair with our deletes. They pair malloc with free on purpose, kept
// out of line: inlined, g++ pairs the free() with the new-expression it came from and calls
// it a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
[[gnu::noinline]] void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
[[gnu::noinline]] void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = allocate(n, a)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = allocate(n, a)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t n, std::align_val_t a,
                                     const std::nothrow_t&) noexcept {
    return allocate(n, a);
}
[[gnu::noinline]] void* operator new[](std::size_t n, std::align_val_t a,
                                       const std::nothrow_t&) noexcept {
    return allocate(n, a);
}

[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t,
                                         const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace vw::alloc {

void set_counting(bool on) {
    g_counting.store(on, std::memory_order_relaxed);
}

long long allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

void reset() {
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

}  // namespace vw::alloc
