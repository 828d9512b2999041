// No shipped map lets the player's vehicle fall out of the world: each map is driven by the
// autopilot taking turns with random driving (the soak's --wander), and every few frames the
// ground under the vehicle is looked for. `make soak` drives each map for an hour this way
// (SOAK_SECONDS=600 for ten minutes); here each map gets VW_MAP_SECONDS (default 60) of game
// time, so that every map sees a turn of random driving and its edge at full throttle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/ground_watch.hpp"
#include "app/wander.hpp"
#include "modes/autopilot.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/preferences.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

double map_seconds() {
    const char* s = std::getenv("VW_MAP_SECONDS");
    return s ? std::atof(s) : 60.0;
}

class MapEdges : public ::testing::TestWithParam<const char*> {};

TEST_P(MapEdges, TheVehicleStaysOnTheGroundUnderTheAutopilotAndRandomDriving) {
    const std::string scene = GetParam();
    test::TestWorld world;
    world.prefs().set_string("SceneIndex", scene);
    world.prefs().set_int("CarIndex", scene == "Helicopter" ? 17 : 0);
    ASSERT_TRUE(world.load_scene(scene));
    Autopilot::engage(world.engine());
    Wander wander(7);
    GroundWatch watch;
    const int frames = static_cast<int>(map_seconds() * 50);
    for (int i = 0; i < frames; ++i) {
        wander.act(world.host());
        world.step();
        watch.frame_ran(world.host());
        if (watch.falls() > 0) break;
    }
    EXPECT_EQ(watch.falls(), 0) << watch.first_fall();
    EXPECT_GT(watch.checks(), frames / 10);
    EXPECT_GT(wander.random_seconds(), 0) << "no turn of random driving";
    EXPECT_GT(watch.lowest_y(), GroundWatch::kWorldFloor);
    EXPECT_TRUE(world.logged_errors().empty())
        << (world.logged_errors().empty() ? "" : world.logged_errors().front());
    std::printf("%s: %.0f s, %.0f s of it random, lowest height %.2f m\n", scene.c_str(),
                map_seconds(), wander.random_seconds(), watch.lowest_y());
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MapEdges,
                         ::testing::Values("Town_Highway", "Village_Highway", "Desert_Highway",
                                           "Jungle_Highway", "Town_FreeRide", "Village_FreeRide",
                                           "Arena", "Helicopter"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vw
