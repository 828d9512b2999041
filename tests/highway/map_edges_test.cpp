// The edges of the maps, through the real scenes: full throttle across a free ride ends at
// its wall, not in a fall; a fall earns no over-speed coins after its first second; the
// desert road is lined with barriers and no dune reaches over them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "highway/player_handler.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/preferences.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

GameObject& play(TestWorld& world, const std::string& scene) {
    world.prefs().set_string("SceneIndex", scene);
    world.prefs().set_int("CarIndex", 0);
    EXPECT_TRUE(world.load_scene(scene));
    world.step(2);
    GameObject* v = world.engine().find_with_tag("Player");
    if (!v) ADD_FAILURE() << "no vehicle in " << scene;
    return v ? *v : world.object("Spawner");
}

TEST(MapEdges, FullThrottleAcrossAFreeRideEndsAtItsWall) {
    for (const char* scene : {"Town_FreeRide", "Village_FreeRide"}) {
        SCOPED_TRACE(scene);
        TestWorld world;
        GameObject& car = play(world, scene);
        world.input().set_axis("Vertical", 1);
        world.input().set_button("Fire2", true);
        float farthest = 0, lowest = 1e9f;
        // Today's cars meet the wall at z = 298 in 12 to 20 s.
        for (int i = 0; i < 30 * 50; ++i) {
            world.step();
            const Vec3 p = car.transform().position();
            farthest = std::max(farthest, p.z);
            lowest = std::min(lowest, p.y);
        }
        EXPECT_GT(farthest, 290) << "never reached the edge";
        EXPECT_LT(farthest, 298.5f) << "went through the wall";
        EXPECT_GT(lowest, -0.5f) << "fell";
    }
}

TEST(MapEdges, AFallPaysOverSpeedCoinsForItsFirstSecondOnly) {
    TestWorld world;
    GameObject& car = play(world, "Town_FreeRide");
    PlayerHandler& run = *car.get_component<PlayerHandler>();
    // On the ground at speed the coins come at 10 a second: down the clear street at x -120.
    car.transform().set_position({-120, 1, -250});
    car.get_component<Rigidbody>()->set_velocity({0, 0, 25});
    world.input().set_axis("Vertical", 1);
    world.step_seconds(3);
    EXPECT_GT(run.overSpeedCoins, 20) << "speed " << run.speed;
    world.input().clear_axis("Vertical");
    car.get_component<Rigidbody>()->set_velocity({});
    world.step_seconds(1);  // below the threshold: the streak is banked
    EXPECT_EQ(run.overSpeedCoins, 0);
    const int banked = run.totalCoins;
    // Dropped from 150 m at 30 m/s: six seconds in the air, above the threshold all along.
    car.transform().set_position({-120, 150, -100});
    car.get_component<Rigidbody>()->set_velocity({0, 0, 30});
    float most = 0;
    for (int i = 0; i < 5 * 50; ++i) {
        world.step();
        most = std::max(most, run.overSpeedCoins);
    }
    EXPECT_GT(run.speed, PlayerHandler::kFastSpeed);
    EXPECT_GT(car.transform().position().y, 5) << "landed too soon for the test";
    EXPECT_LE(most, 10.5f) << "the fall kept paying";
    EXPECT_GE(most, 5.0f) << "the first second of a jump pays as before";
    EXPECT_EQ(run.totalCoins, banked);
}

TEST(MapEdges, TheDesertRoadHasBarriersAndNoDuneReachesOverThem) {
    TestWorld world;
    play(world, "Desert_Highway");
    for (int i = 0; i < 4; ++i)
        for (const char* side : {"L", "R"}) {
            const std::string path =
                "Road/Segment " + std::to_string(i) + "/Barriers/Barrier " + side;
            GameObject& barrier = world.object(path);
            EXPECT_NEAR(std::abs(barrier.transform().position().x), 5.0f, 1e-3f) << path;
            BoxCollider* c = barrier.get_component<BoxCollider>();
            ASSERT_NE(c, nullptr) << path;
            EXPECT_FALSE(c->is_trigger);
            EXPECT_GT(c->size.z, 60) << path << ": gaps between segments";
        }
    // The generated scenery: every dune's near foot stays behind the barriers. Dunes are the
    // dune model (24 m across, 40 m long before their scale), turned up to 25 degrees off
    // the road's line.
    std::ifstream in("data/scenes/Desert_Highway.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    int dunes = 0;
    for (const auto& o : scene["objects"]) {
        if (o.value("name", "") != "Road") continue;
        for (const auto& segment : o["children"])
            for (const auto& child : segment["children"]) {
                if (child.value("name", "") != "Props") continue;
                for (const auto& prop : child["children"]) {
                    if (prop.value("name", "") != "Dune") continue;
                    ++dunes;
                    const auto& t = prop["transform"];
                    const float x = t["position"][0];
                    const float s = t.contains("scale") ? float(t["scale"][0]) : 1.0f;
                    const float yaw = t.contains("rotation") ? float(t["rotation"][1]) : 0.0f;
                    const float turn = std::abs(yaw) * 3.14159265f / 180;
                    const float half = s * (12 * std::cos(turn) + 20 * std::sin(turn));
                    EXPECT_GT(std::abs(x) - half, 5.2f) << "a dune at x " << x;
                }
            }
    }
    EXPECT_EQ(dunes, 4 * 6);
}

}  // namespace
}  // namespace vw::test
