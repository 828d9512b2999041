#pragma once
// Hands memory the game holds but no longer uses back to the system.
namespace vw {

// The heap's free pages. A software rasteriser compiles each shader program the first time
// it draws, with tens of megabytes of scratch memory that the C library keeps once freed; a
// scene load leaves the same behind. Without this, each compile and each load would add to
// the game's resident memory for good.
void release_free_heap();

// The pages of the libraries' code that are resident but unchanged from their files. Opening
// a software rasteriser's GL context runs its compiler's start-up all over a library of a
// hundred megabytes, and compiling programs touches more of it: about 55 MB that stay counted
// as the game's own although nothing runs there once the programs are built. Dropped from the
// game's page tables (not from the system's file cache), the few pages still in use come back
// at their next touch, for a fault each. Pages of a mapping that were ever written (relocated
// data, later made read-only) are kept whole.
void release_idle_code();

}  // namespace vw
