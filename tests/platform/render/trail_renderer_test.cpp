// Trails keep their points headless too: they grow while the object moves, age out after
// their time, stop growing when not emitting, and start afresh after a jump or a restart.
#include <gtest/gtest.h>

#include "platform/render/trail_renderer.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

TEST(TrailRenderer, PointsFollowAgeAndRestart) {
    TestWorld world;
    ASSERT_TRUE(world.load(R"({"objects": [{"name": "Lamp", "components": [
        {"type": "TrailRenderer", "time": 0.5, "min_vertex_distance": 0.5}]}]})"));
    auto& trail = world.component<TrailRenderer>("Lamp");
    Transform& t = trail.transform();
    auto move = [&](int frames, Vec3 per_frame) {
        for (int i = 0; i < frames; ++i) {
            t.translate(per_frame);
            world.step();
        }
    };

    move(10, {0, 0, 1});  // 1 m a frame: a point every frame
    EXPECT_EQ(trail.point_count(), 10u);
    move(30, {0, 0, 1});
    // 0.5 s at 50 frames a second: 25 frames' points and the one just added.
    EXPECT_LE(trail.point_count(), 26u);
    EXPECT_GE(trail.point_count(), 25u);
    EXPECT_GT(trail.point(0).position.z, 40 - 27);

    move(10, {0, 0, 0.1f});  // slower than a point's spacing: fewer points
    std::size_t slow = trail.point_count();
    EXPECT_LT(slow, 26u);

    trail.emitting = false;
    move(30, {0, 0, 1});
    EXPECT_EQ(trail.point_count(), 0u) << "not emitting: the old points age out";

    trail.emitting = true;
    move(5, {0, 0, 1});
    ASSERT_GT(trail.point_count(), 0u);
    move(1, {0, 0, 200});  // the pool moved the car far ahead
    EXPECT_EQ(trail.point_count(), 1u) << "no streak across the jump";

    move(5, {0, 0, 1});
    trail.set_enabled(false);
    trail.set_enabled(true);
    EXPECT_EQ(trail.point_count(), 0u) << "switched on afresh";
}

}  // namespace
}  // namespace vw::test
