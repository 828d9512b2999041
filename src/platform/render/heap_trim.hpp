#pragma once
// Hands the heap's free pages back to the system. A software rasteriser compiles each shader
// program the first time it draws, with tens of megabytes of scratch memory that the C library
// keeps once freed; a scene load leaves the same behind. Without this, each compile and each
// load would add to the game's resident memory for good.
namespace vw {
void release_free_heap();
}
