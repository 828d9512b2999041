// The traffic pool: where it puts vehicles at the start and when it recycles them, with real
// traffic templates. Most cases call the pool's passes directly, without stepping frames,
// so that the vehicles stand exactly where the case puts them.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "highway/traffic_car_controller.hpp"
#include "highway/traffic_pooling.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/light.hpp"
#include "platform/render/trail_renderer.hpp"
#include "support/alloc_counter.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

// Well away from zero, so that a placement measured from the world's origin instead of the player
// fails: 75 ahead means z = 1075.
constexpr float kPlayerZ = 1000;
// Leaves a vehicle free to move along z and nothing else.
constexpr RigidbodyConstraints kOnlyZ = RigidbodyConstraints::FreezePositionX |
                                        RigidbodyConstraints::FreezePositionY |
                                        RigidbodyConstraints::FreezeRotation;

// Only the length of `lanes` matters: "LLL" makes markers at x = -2.2, 0 and 2.2, and "L" makes
// one at -2.2. `distance` is the recycling radius; the default of 520 is larger than the farthest
// placement of 499, so a vehicle just placed is not due again.
std::string pool_scene(const std::string& lanes, int cars, const std::string& day = "day",
                       float distance = 520) {
    std::string markers, refs, templates;
    float x = -2.2f;
    for (int i = 0; i < static_cast<int>(lanes.size()); ++i, x += 2.2f) {
        // to_string writes six decimals, which is enough for -2.2 and 2.2 to read back as the same
        // floats, and the tests compare lanes exactly. The comma goes before each entry but the
        // first, because JSON allows none at the end.
        markers += (i ? "," : "") + std::string(R"({"name": "L)") + std::to_string(i) +
                   R"(", "transform": {"position": [)" + std::to_string(x) + ", 0, 0]}}";
        refs += (i ? "," : "") + std::string(R"({"ref": "Lanes/L)") + std::to_string(i) + "\"}";
    }
    for (int i = 0; i < cars; ++i)
        templates += (i ? "," : "") + std::string(R"({"template": "Traffic/Hatchback"})");
    return R"({"objects": [
      {"name": "Player", "tag": "Player", "transform": {"position": [0, 0.67, )" +
           std::to_string(kPlayerZ) + R"(]}},
      {"name": "Lanes", "children": [)" +
           markers + R"(]},
      {"name": "Traffic", "components": [{"type": "TrafficPooling", "_dayType": ")" +
           day + R"(", "distance": )" + std::to_string(distance) + R"(, "trafficCars": [)" +
           templates + R"(], "trafficCarsSpawnLines": [)" + refs + "]}]}]}";
}

// Does by hand what leads up to the pool's first placement, without stepping a frame, so no
// physics moves the vehicles. With `initialise` false the pool is left as the scene loaded it.
struct PoolWorld {
    TestWorld world;
    TrafficPooling* pool = nullptr;

    explicit PoolWorld(const std::string& scene, bool initialise = true) {
        if (!world.load(scene)) {
            ADD_FAILURE() << world.errors().front();
            return;
        }
        pool = &world.component<TrafficPooling>("Traffic");
        if (!initialise) return;
        // Must come before Initializing, which measures the first placements from this player.
        pool->player = Ref<GameObject>(&world.object("Player"));
        pool->Initializing();
    }
    ~PoolWorld() {
        for (const std::string& e : world.logged_errors()) ADD_FAILURE() << e;
    }
    GameObject& car(std::size_t i) { return *pool->pooledObjects.at(i); }
    Vec3 player() { return world.object("Player").transform().position(); }
    // Exact equality is intended: a placement takes a lane's x as it is, with no offset or
    // blending between lanes.
    bool in_lanes(float x) {
        return std::any_of(pool->pos.begin(), pool->pos.end(),
                           [x](float lane) { return lane == x; });
    }
};

// The scene does hold an object tagged Player. What is unset is the pool's own `player` reference,
// and stepping frames here neither fills it nor creates vehicles.
TEST(TrafficPool, WithoutAPlayerAFrameDoesNothing) {
    PoolWorld w(pool_scene("LLL", 3), false);
    w.world.step(3);
    EXPECT_TRUE(w.pool->pooledObjects.empty());
    EXPECT_TRUE(w.pool->pos.empty());
}

TEST(TrafficPool, InitialisationMakesOneLockedVehiclePerTemplateWithinReachAhead) {
    PoolWorld w(pool_scene("LLL", 6));
    ASSERT_EQ(w.pool->poolableCount, 6);
    ASSERT_EQ(w.pool->pooledObjects.size(), 6u);
    EXPECT_EQ(w.pool->pos, (std::vector<float>{-2.2f, 0.0f, 2.2f}));
    // Compares addresses: `poss` has to hand out the pool's own lane list, not a copy, so a change
    // to `pos` is seen through it.
    EXPECT_EQ(&TrafficPooling::poss(w.world.engine()), &w.pool->pos);
    for (std::size_t i = 0; i < 6; ++i) {
        GameObject& car = w.car(i);
        const Vec3 p = car.transform().position();
        EXPECT_EQ(car.transform().parent(), &w.world.object("Traffic").transform());
        EXPECT_TRUE(w.in_lanes(p.x)) << p.x;
        EXPECT_NEAR(p.y, 0.67f, 1e-4f);  // the template's own height
        // First placements reach 349 ahead at most, while recycled ones reach 499.
        EXPECT_GE(p.z - kPlayerZ, 75);
        EXPECT_LE(p.z - kPlayerZ, 349);
        EXPECT_EQ(car.get_component<Rigidbody>()->constraint_flags(), kOnlyZ);
        EXPECT_FALSE(car.get_component<TrafficCarController>()->nightMode);
    }
}

TEST(TrafficPool, FirstPlacementsStayWithin75To349AheadOverManyDraws) {
    PoolWorld w(pool_scene("LLL", 1));
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 400; ++i) {
        // Initialising again gives vehicle 0 a new first place, and `car(0)` is looked up afresh
        // after each call instead of being held across it.
        w.pool->Initializing();
        const float ahead = w.car(0).transform().position().z - kPlayerZ;
        lowest = std::min(lowest, ahead);
        highest = std::max(highest, ahead);
    }
    EXPECT_GE(lowest, 75);
    EXPECT_LE(highest, 349);
    // If whole distances are drawn evenly, 75 to 89 are 15 of 275 values, so 400 draws would miss
    // them all less than once in a billion runs.
    EXPECT_LT(lowest, 90);  // the whole range is used, not a part of it
    EXPECT_GT(highest, 330);
}

TEST(TrafficPool, RecyclesPastTwentyBehindOrBeyondTheRadiusOnly) {
    struct Case {
        const char* what;
        Vec3 offset;  // from the player
        bool recycled;
    };
    // Both limits are exclusive: exactly 20 behind and exactly 100 away stay. The sideways case
    // shows that the radius is a straight-line distance, since 60 and 80 give √(3600 + 6400) =
    // 100.
    const Case cases[] = {
        {"exactly 20 behind", {0, 0, -20}, false},
        {"20.01 behind", {0, 0, -20.01f}, true},
        {"exactly at the radius ahead", {0, 0, 100}, false},
        {"just beyond the radius", {0, 0, 100.01f}, true},
        {"at the radius, partly sideways", {60, 0, 80}, false},
        {"beside the player", {2.2f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        PoolWorld w(pool_scene("LLL", 1, "day", 100));
        GameObject& car = w.car(0);
        const Vec3 at = w.player() + c.offset;
        car.transform().set_position(at);
        // One pass only: the new place may be up to 499 ahead, beyond this case's radius of 100,
        // and a second pass would move the vehicle again.
        w.pool->AnimateObjects();
        const Vec3 now = car.transform().position();
        EXPECT_EQ(now.z != at.z, c.recycled) << c.what;
        if (c.recycled) {
            EXPECT_GE(now.z - kPlayerZ, 75) << c.what;
            EXPECT_LE(now.z - kPlayerZ, 499) << c.what;
        }
    }
}

TEST(TrafficPool, RecycledVehiclesKeepTheirVelocityFaceAheadAndAreLockedAgain) {
    PoolWorld w(pool_scene("LLL", 1));
    GameObject& car = w.car(0);
    auto& body = *car.get_component<Rigidbody>();
    body.set_constraints(RigidbodyConstraints::None);  // as after a crash
    body.set_velocity({0, 0, 14});
    // Wrong in every respect the pass must put right: off the lanes at x = 7, 30 behind and turned
    // about all three axes. Only the velocity has to survive.
    car.transform().set_position_and_rotation({7, 0.67f, kPlayerZ - 30}, Quat::euler(10, 40, 5));
    w.pool->AnimateObjects();
    const Quat q = car.transform().rotation();
    EXPECT_NEAR(std::abs(q.w), 1, 1e-6f);  // identity: facing +z
    const Vec3 v = body.velocity();
    EXPECT_FLOAT_EQ(v.z, 14);
    EXPECT_EQ(body.constraint_flags(), kOnlyZ);
    EXPECT_TRUE(w.in_lanes(car.transform().position().x));
}

TEST(TrafficPool, RecycledPlacementsCover75To499AheadOfThePlayer) {
    PoolWorld w(pool_scene("LLL", 1));
    GameObject& car = w.car(0);
    int lowest = 1 << 30, highest = -1;
    int lane_hits[3] = {0, 0, 0};
    // 75 to 499 are 425 distances. With even draws, 5000 tries miss a given end about once in
    // 130,000 runs, so both ends can be expected exactly.
    for (int i = 0; i < 5000; ++i) {
        car.transform().set_position({0, 0.67f, kPlayerZ - 25});  // well behind: due
        w.pool->AnimateObjects();
        const Vec3 p = car.transform().position();
        const int ahead = static_cast<int>(std::lround(p.z - kPlayerZ));
        lowest = std::min(lowest, ahead);
        highest = std::max(highest, ahead);
        // Turns x into an index: -2.2, 0 and 2.2 divide to -1, 0 and 1, and adding 1 gives 0 to 2.
        ++lane_hits[std::lround(p.x / 2.2f) + 1];
    }
    EXPECT_EQ(lowest, 75);
    EXPECT_EQ(highest, 499);
    // An even split is about 1667 a lane with a spread of some 33, so 1400 lies far below chance
    // variation.
    for (int hits : lane_hits) EXPECT_GT(hits, 1400);  // each of 3 lanes about a third
}

TEST(TrafficPool, OverlapMovesAVehicle50To499AheadOfItselfWithoutTouchingItsLocks) {
    PoolWorld w(pool_scene("LLL", 1));
    GameObject& car = w.car(0);
    auto& body = *car.get_component<Rigidbody>();
    body.set_constraints(RigidbodyConstraints::None);
    int lowest = 1 << 30, highest = -1;
    for (int i = 0; i < 5000; ++i) {
        // Far from the player, so that only the vehicle's own place matters.
        car.transform().set_position_and_rotation({2.2f, 0.67f, 5000}, Quat::euler(0, 90, 0));
        // Takes only the vehicle. Its own z of 5000 is the base: measured from the player at 1000,
        // the new place would lie thousands of units behind and `ahead` would be negative.
        TrafficPooling::RePositionObjects(car);
        const Vec3 p = car.transform().position();
        const int ahead = static_cast<int>(std::lround(p.z - 5000));
        lowest = std::min(lowest, ahead);
        highest = std::max(highest, ahead);
        ASSERT_TRUE(w.in_lanes(p.x));
        ASSERT_NEAR(std::abs(car.transform().rotation().w), 1, 1e-6f);
    }
    EXPECT_EQ(lowest, 50);
    EXPECT_EQ(highest, 499);
    // Recycling locks the body again, but this path must not, so the constraints cleared before
    // the loop are still clear.
    EXPECT_EQ(body.constraint_flags(), RigidbodyConstraints::None);
}

// Covers the three ways a vehicle gets a place: the first placement, recycling and the overlap
// move. Vehicle 1 is put 10 ahead of the player, where recycling would leave it, so its move comes
// from the overlap path alone.
TEST(TrafficPool, WithOneLaneMarkerEveryPlacementUsesIt) {
    PoolWorld w(pool_scene("L", 4));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(w.car(i).transform().position().x, -2.2f);
    w.car(0).transform().set_position({9, 0.67f, kPlayerZ - 50});
    w.pool->AnimateObjects();
    EXPECT_FLOAT_EQ(w.car(0).transform().position().x, -2.2f);
    w.car(1).transform().set_position({9, 0.67f, kPlayerZ + 10});
    TrafficPooling::RePositionObjects(w.car(1));
    EXPECT_FLOAT_EQ(w.car(1).transform().position().x, -2.2f);
}

// The flags are checked before any frame has run, because the drivers read them when they start; a
// flag set later would come too late for the brake lights and trails.
TEST(TrafficPool, NightGivesEveryVehicleNightModeBeforeItsOwnStart) {
    PoolWorld w(pool_scene("LLL", 3, "night"));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(w.car(i).get_component<TrafficCarController>()->nightMode);
    w.world.step(1);  // the drivers start: their brake lights follow the flag
    for (std::size_t i = 0; i < 3; ++i) {
        auto& driver = *w.car(i).get_component<TrafficCarController>();
        ASSERT_EQ(driver.brakeLights.size(), 2u);
        for (const Ref<Light>& light : driver.brakeLights) {
            EXPECT_FLOAT_EQ(light->intensity, 0.35f);
            EXPECT_TRUE(light->game_object().get_component<TrailRenderer>()->enabled());
        }
    }
}

TEST(TrafficPool, TheRecyclingPassAllocatesNothing) {
    PoolWorld w(pool_scene("LLL", 12));
    for (std::size_t i = 0; i < 12; ++i)
        w.car(i).transform().set_position({0, 0.67f, kPlayerZ - 30});  // all due
    // Counting begins after the scene is built and the vehicles are moved, so only the passes are
    // measured.
    alloc::Counting counting;
    w.pool->AnimateObjects();
    // The first pass moves all twelve vehicles to between 75 and 499 ahead, inside the radius of
    // 520, so the second finds none due. Both the busy and the idle pass must do without
    // allocating.
    w.pool->AnimateObjects();
    EXPECT_EQ(counting.allocations(), 0);
}

}  // namespace
}  // namespace vw::test
