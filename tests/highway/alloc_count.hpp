#pragma once
// Heap allocations through operator new since the program started (this test program only).
namespace vw::test {
long allocations();
}
