// Handing memory back: the heap's free pages go back to the system, and the libraries' unchanged
// code pages leave the game's resident memory while everything they do keeps working.
#include "platform/render/heap_trim.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vw::test {
namespace {

struct Resident {
    long code_kb = 0;     // of shared libraries' read-only mappings
    long written_kb = 0;  // pages of those that were written once (relocated data)
    long total_kb = 0;
};

Resident resident() {
    Resident r;
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return r;
    char line[512];
    bool library = false;
    while (std::fgets(line, sizeof line, f)) {
        char perms[8] = {};
        unsigned long a = 0, b = 0;
        if (std::sscanf(line, "%lx-%lx %7s", &a, &b, perms) == 3) {
            library = perms[1] == '-' && std::strstr(line, ".so") != nullptr;
            continue;
        }
        long kb = 0;
        if (std::sscanf(line, "Rss: %ld kB", &kb) == 1) {
            r.total_kb += kb;
            if (library) r.code_kb += kb;
        } else if (library && std::sscanf(line, "Anonymous: %ld kB", &kb) == 1) {
            r.written_kb += kb;
        }
    }
    std::fclose(f);
    return r;
}

TEST(ReleaseIdleCode, DropsUnchangedLibraryPagesAndTheLibrariesStillWork) {
    const Resident before = resident();
    ASSERT_GT(before.code_kb, 0) << "no shared library is mapped";
    release_idle_code();
    const Resident after = resident();
    EXPECT_LT(after.code_kb, before.code_kb / 2);
    // Relocated data (read-only since) is never dropped: it would come back as the file has it.
    EXPECT_EQ(after.written_kb, before.written_kb);

    // Code, tables, relocated pointers and unwinding of the C and C++ libraries, after the drop.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << 1.5 << ' ' << std::hex << 255;
    EXPECT_EQ(out.str(), "1.5 ff");
    std::string caught;
    try {
        throw std::runtime_error("thrown after the drop");
    } catch (const std::exception& e) {
        caught = e.what();
    }
    EXPECT_EQ(caught, "thrown after the drop");
    std::function<int(int)> twice = [](int x) { return 2 * x; };
    EXPECT_EQ(twice(21), 42);
    char text[32];
    std::snprintf(text, sizeof text, "%05.1f|%s", 3.25, "ok");
    EXPECT_STREQ(text, "003.2|ok");
    EXPECT_EQ(std::strtol("7f", nullptr, 16), 127);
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
    const long before = resident().total_kb;
    release_free_heap();
    const long after = resident().total_kb;
    EXPECT_LT(after, before - 32 * 1024) << "resident " << before << " kB, then " << after;
    top.reset();
#endif
}

}  // namespace
}  // namespace vw::test
