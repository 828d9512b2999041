// The steady-frame tests take a zero from this counter as "allocates nothing": it has to see
// every form of operator new (a sanitizer brings its own array, nothrow and aligned forms),
// and only while counting is on.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "support/alloc_counter.hpp"

namespace vw::test {
namespace {

struct alignas(64) Wide {
    char bytes[64];
};

// Stored where the compiler must assume it is read, so no new/delete pair is elided.
void* volatile g_sink = nullptr;

template <typename T>
void keep(T* p) {
    g_sink = p;
}

// Seven allocations, one of each form and one from a standard container.
void allocate_every_form() {
    int* one = new int(1);
    keep(one);
    delete one;
    int* four = new int[4];
    keep(four);
    delete[] four;
    int* quiet = new (std::nothrow) int(2);
    keep(quiet);
    delete quiet;
    int* quiet_four = new (std::nothrow) int[4];
    keep(quiet_four);
    delete[] quiet_four;
    Wide* wide = new Wide;
    keep(wide);
    delete wide;
    Wide* wides = new Wide[2];
    keep(wides);
    delete[] wides;
    std::vector<int> v(10);
    keep(v.data());
}

TEST(AllocCounter, SeesEveryFormOfNewButOnlyWhileCounting) {
    alloc::reset();
    allocate_every_form();
    EXPECT_EQ(alloc::allocations(), 0);
    alloc::Counting counting;
    allocate_every_form();
    EXPECT_EQ(counting.allocations(), 7);
}

}  // namespace
}  // namespace vw::test
