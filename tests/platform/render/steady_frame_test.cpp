// Once a scene has been drawn, drawing it again allocates nothing: the renderer keeps its
// lists, buffers and textures from frame to frame. Counted with this program's own
// operator new, switched on only around the renderer's frames.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/render/renderer.hpp"
#include "platform/ui/ui_system.hpp"
#include "render_fixture.hpp"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t n) {
    if (counting) ++allocations;
    return std::malloc(n ? n : 1);
}
}  // namespace

// Every form, so that whatever a library allocates with one it frees with another of ours.
void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace vw::test {
namespace {

class SteadyFrame : public RenderTest {};

TEST_F(SteadyFrame, DrawingTheBenchSceneAgainAllocatesNothing) {
    ASSERT_TRUE(world().load_scene("BenchHighway"));
    Renderer& r = display().renderer();
    r.set_ui(&world().host().ui().draw_list());
    world().step(5);  // meshes built, textures uploaded, lists grown to size
    counting = true;
    for (int i = 0; i < 10; ++i) r.render();
    counting = false;
    r.set_ui(nullptr);
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(r.stats().instances, 40) << "the scene was drawn";
}

}  // namespace
}  // namespace vw::test
