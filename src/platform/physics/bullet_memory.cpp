// Bullet's memory goes through size-class free lists that are never handed back to the heap.
//
// Bullet allocates on paths a steady game hits every step: the broadphase tree frees and creates
// a node whenever a body moves between its dynamic and fixed trees, and a new overlapping pair
// builds its collision algorithm and manifold arrays. Once a run has reached its peak, recycled
// blocks serve all of that, so a steady frame does not touch the heap (a phone stalls on it).
// Blocks come from operator new, so a counting operator new still sees every real allocation.
// A run that reaches a new peak of some size of block would still go to the heap mid-run; the
// world keeps some spare blocks of every size from just after a scene loads, when
// allocating is allowed.
#include <LinearMath/btAlignedAllocator.h>

#include "platform/physics/bullet_memory.hpp"

#include "platform/core/free_lists.hpp"

#include <cstddef>
#include <cstdint>
#include <new>

namespace {

constexpr std::size_t kHeader = 16;  // keeps the block 16-byte aligned, as Bullet's own malloc is
constexpr int kClasses = 12;         // 32 bytes .. 64 KiB, doubling
constexpr std::uint32_t kUnpooled = 0xffffffffu;

// Never destroyed: Bullet objects with static lifetime may free blocks during exit.
vw::FreeLists<kClasses>& pools() {
    static auto* p = new vw::FreeLists<kClasses>;
    return *p;
}

int size_class(std::size_t n) {
    std::size_t size = 32;
    for (int c = 0; c < kClasses; ++c, size *= 2)
        if (n <= size) return c;
    return -1;
}

// A block from the heap: of class `c`, or of `n` bytes when unpooled (c < 0).
void* fresh_block(int c, std::size_t n) {
    const std::size_t bytes = c >= 0 ? std::size_t{32} << c : n;
    auto* raw = static_cast<unsigned char*>(::operator new(bytes + kHeader));
    *reinterpret_cast<std::uint32_t*>(raw) = c >= 0 ? static_cast<std::uint32_t>(c) : kUnpooled;
    return raw + kHeader;
}

[[maybe_unused]] void* bullet_alloc(std::size_t n) {
    const int c = size_class(n);
    if (c >= 0)
        if (void* b = pools().pop(static_cast<std::size_t>(c))) return b;
    return fresh_block(c, n);
}

[[maybe_unused]] void bullet_free(void* ptr) {
    if (!ptr) return;
    auto* raw = static_cast<unsigned char*>(ptr) - kHeader;
    const std::uint32_t c = *reinterpret_cast<std::uint32_t*>(raw);
    if (c == kUnpooled) {
        ::operator delete(raw);
        return;
    }
    pools().push(c, ptr);
}

// Installed before main, so that no Bullet block is ever freed by a free it did not come from.
// Not in the sanitised test build: there every Bullet block stays a plain heap block, so a
// use after free inside the physics is still caught.
#if !defined(__SANITIZE_ADDRESS__)
[[maybe_unused]] const bool installed = [] {
    btAlignedAllocSetCustom(bullet_alloc, bullet_free);
    return true;
}();
#endif

// Spare blocks kept per class: many of the small ones (contact manifolds' arrays, broadphase
// nodes, collision algorithms), a couple of the large ones (the solver's constraint arrays
// doubling in a pile-up).
constexpr int kSmallClasses = 8;  // up to 4 KiB
constexpr std::size_t kSmallSpare = 16, kLargeSpare = 2;

}  // namespace

namespace vw::phys {

void keep_spare_bullet_blocks() {
#if !defined(__SANITIZE_ADDRESS__)
    for (int c = 0; c < kClasses; ++c)
        pools().keep_spare(static_cast<std::size_t>(c),
                           c < kSmallClasses ? kSmallSpare : kLargeSpare,
                           [](std::size_t k) { return fresh_block(static_cast<int>(k), 0); });
#endif
}

}  // namespace vw::phys
