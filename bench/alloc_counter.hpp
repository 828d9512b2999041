#pragma once
// Heap allocations as the benchmarks count them. Every operator new of a benchmark program
// comes through alloc_counter.cpp (the array and nothrow forms forward to it by default), and
// is counted while counting is on. Bullet's blocks and coroutine frames come from operator
// new too, so nothing that really goes to the heap escapes.
//
// VW_ALLOC_TRACE=N keeps the call stacks of counted allocations as they happen, up to 16 a
// frame, and prints the first N of those a benchmark passes on with end_frame(); a frame
// that does not count (a restart loads a scene and allocates by the thousand) drops its own.
namespace vw::bench {

void set_counting(bool on);
long long allocations();  // counted since the last reset
void reset_allocations();

// Reads VW_ALLOC_TRACE; 0 (no traces) when it is not set.
void trace_from_environment();
// Prints the stacks kept since the last call, headed by `what`, when `print`; drops them
// either way.
void end_frame(bool print, const char* what);

}  // namespace vw::bench
