// Once a scene has been drawn, drawing it again allocates nothing: the renderer keeps its
// lists, buffers and textures from frame to frame. Counted only around the renderer's frames.
#include <gtest/gtest.h>

#include "platform/render/renderer.hpp"
#include "platform/ui/ui_system.hpp"
#include "render_fixture.hpp"
#include "support/alloc_counter.hpp"

namespace vw::test {
namespace {

class SteadyFrame : public RenderTest {};

TEST_F(SteadyFrame, DrawingTheBenchSceneAgainAllocatesNothing) {
    ASSERT_TRUE(world().load_scene("BenchHighway"));
    Renderer& r = display().renderer();
    r.set_ui(&world().host().ui().draw_list());
    world().step(5);  // meshes built, textures uploaded, lists grown to size
    long long allocations = 0;
    {
        alloc::Counting counting;
        for (int i = 0; i < 10; ++i) r.render();
        allocations = counting.allocations();
    }
    r.set_ui(nullptr);
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(r.stats().instances, 40) << "the scene was drawn";
}

}  // namespace
}  // namespace vw::test
