// A hovering helicopter's frames, its readouts drawn, allocate nothing once it has settled.
#include <gtest/gtest.h>

#include "modes/chopper_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/store/preferences.hpp"
#include "support/alloc_counter.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

TEST(HeliSteadyFrame, AHoveringHelicopterWithItsReadoutsAllocatesNothing) {
    TestWorld w;
    w.prefs().set_int("CarIndex", 17);
    w.prefs().set_string("SceneIndex", "Helicopter");
    ASSERT_TRUE(w.load_scene("Helicopter"));
    w.step(2);
    // Switches the readouts on before the warm-up, so that what they set up on first drawing is
    // done before the count starts.
    w.engine().find_with_tag("Player")->get_component<ChopperController>()->demoGUI = true;
    w.input().set_axis("Vertical", 1);
    w.step_seconds(5);
    w.input().set_axis("Vertical", 0.7f);
    w.input().set_axis("Horizontal", 0.3f);
    w.step_seconds(3);
    // Counting starts only here, after eight seconds of flight, so loading, take-off and the
    // change of throttle stay out of it; the 100 steps that follow must add nothing.
    alloc::Counting counting;
    w.step(100);
    EXPECT_EQ(counting.allocations(), 0);
}

}  // namespace
}  // namespace vw::test
