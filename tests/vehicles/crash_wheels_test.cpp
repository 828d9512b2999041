// The crash effect on a highway map, through the real scene: the front wheels fly off with
// the speed and spin they had on the car and come down on the road ahead of where it hit,
// instead of hanging in the air at the point of the crash while the car runs on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/preferences.hpp"
#include "support/test_world.hpp"
#include "vehicles/car_controller.hpp"

namespace vw {
namespace {

TEST(CrashWheels, LooseWheelsLeaveWithTheCarsSpeedAndComeDownOnTheRoad) {
    test::TestWorld world;
    world.prefs().set_string("SceneIndex", "Town_Highway");
    world.prefs().set_int("CarIndex", 0);
    ASSERT_TRUE(world.load_scene("Town_Highway"));
    world.step(2);
    GameObject& car = *world.engine().find_with_tag("Player");
    Rigidbody& body = *car.get_component<Rigidbody>();
    body.set_velocity({0, 0, 25});
    world.step_seconds(0.5);
    const Vec3 hit_at = car.transform().position();
    const float speed = body.velocity().z;
    ASSERT_GT(speed, 15);
    world.engine().send_message(car, "Crashed");
    world.step(5);

    std::vector<GameObject*> roots;
    world.engine().root_objects(roots);
    std::vector<Rigidbody*> loose;
    for (GameObject* r : roots)
        if (r != &car && r->name().find("Wheel") != std::string::npos)
            if (Rigidbody* b = r->get_component<Rigidbody>()) loose.push_back(b);
    ASSERT_EQ(loose.size(), 2u);
    for (Rigidbody* w : loose) {
        EXPECT_GT(w->velocity().z, speed * 0.7f) << "left behind in the air";
        EXPECT_GT(w->angular_velocity().length(), 20) << "not turning";
    }
    // They come down on the road (and bounce along it, tumbling) ahead of the crash.
    std::vector<float> lowest(loose.size(), 1e9f);
    for (int k = 0; k < 100; ++k) {
        world.step();
        for (std::size_t i = 0; i < loose.size(); ++i)
            lowest[i] = std::min(lowest[i], loose[i]->transform().position().y);
    }
    for (std::size_t i = 0; i < loose.size(); ++i) {
        const Vec3 p = loose[i]->transform().position();
        EXPECT_LT(lowest[i], 0.6f) << "never came down";
        EXPECT_GT(lowest[i], -0.1f) << "through the road";
        EXPECT_GT(p.z, hit_at.z + 10) << "stopped where the car hit";
    }
}

}  // namespace
}  // namespace vw
