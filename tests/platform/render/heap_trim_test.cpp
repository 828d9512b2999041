// Handing memory back: the heap's free pages go back to the system.
#include "platform/render/heap_trim.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace vw::test {
namespace {

[[maybe_unused]] long resident_kb() {
    long total = 0;
    std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
    if (!f) return total;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        long kb = 0;
        if (std::sscanf(line, "Rss: %ld kB", &kb) == 1) total = kb;
    }
    std::fclose(f);
    return total;
}

TEST(ReleaseFreeHeap, GivesTheFreedMiddleOfTheHeapBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitiser keeps its own heap";
#else
    // 48 MB in blocks small enough for the heap itself, with one block kept above them so that
    // freeing them cannot simply shorten the heap.
    constexpr std::size_t kBlock = 64 * 1024, kBlocks = 768;
    std::vector<std::unique_ptr<char[]> > blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        blocks.emplace_back(new char[kBlock]);
        std::memset(blocks.back().get(), 1, kBlock);
    }
    auto top = std::make_unique<char[]>(kBlock);
    blocks.clear();
    const long before = resident_kb();
    release_free_heap();
    const long after = resident_kb();
    EXPECT_LT(after, before - 32 * 1024) << "resident " << before << " kB, then " << after;
    top.reset();
#endif
}

}  // namespace
}  // namespace vw::test
