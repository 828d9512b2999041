#pragma once
// Heap allocations as the steady-frame tests and the benchmarks count them. A program that
// links alloc_counter.cpp has every operator new replaced (plain, array, nothrow and aligned),
// so Bullet's blocks, coroutine frames and the standard containers are all seen; an
// allocation is counted while counting is on, on any thread.
//
// VW_ALLOC_TRACE=N keeps the call stacks of counted allocations as they happen, up to 16 a
// frame, and prints the first N of those a program passes on with end_frame(); a frame that
// does not count (a restart loads a scene and allocates by the thousand) drops its own.
namespace vw::alloc {

void set_counting(bool on);
long long allocations();  // counted since the last reset
void reset();

// Reads VW_ALLOC_TRACE; 0 (no traces) when it is not set.
void trace_from_environment();
// Prints the stacks kept since the last call, headed by `what`, when `print`; drops them
// either way.
void end_frame(bool print, const char* what);

// Counts from its construction to its end: `Counting c; step(); EXPECT_EQ(c.allocations(), 0);`
class Counting {
  public:
    Counting() {
        reset();
        set_counting(true);
    }
    ~Counting() { set_counting(false); }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;

    long long allocations() const { return alloc::allocations(); }
};

}  // namespace vw::alloc
