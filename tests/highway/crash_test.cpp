// Crashes into traffic: how hard a hit must be, which objects count, and that a run ends
// only once.
#include "platform/physics/collision.hpp"
#include "platform/store/preferences.hpp"
#include "run_fixture.hpp"

namespace vw::test {
namespace {

Collision hit_by(GameObject& other, Vec3 relative_velocity) {
    Collision c;
    c.collider = other.get_component<Collider>();
    c.game_object = &other;
    c.relative_velocity = relative_velocity;
    return c;
}

TEST(RunCrash, TrafficMetAtFiveMetresPerSecondEndsTheRunSlowerDoesNot) {
    struct Case {
        const char* layer;
        Vec3 relative;
        bool ends;
    };
    const Case cases[] = {
        {"TrafficCar", {0, 0, 5}, true},        // exactly 5: squared 25 is not below 25
        {"TrafficCar", {3, 0, -4}, true},       // any direction
        {"TrafficCar", {0, 0, 4.999f}, false},  // a bump
        {"Default", {0, 0, 20}, false},         // a wall or a kerb is not traffic
    };
    for (const Case& c : cases) {
        RunWorld run;
        run.stand(1);
        GameObject& other = run.box("Other", {10, 0, 0}, {1, 1, 1}, c.layer);
        run.handler().on_collision_enter(hit_by(other, c.relative));
        SCOPED_TRACE(c.relative.z);
        EXPECT_EQ(run.handler().gameover, c.ends) << c.layer;
        EXPECT_EQ(run.probe().crashed, c.ends ? 1 : 0);
    }
}

TEST(RunCrash, DrivingIntoTrafficEndsAHighwayRunOnly) {
    for (GameType mode : {GameType::highwayMode, GameType::freeRoamMode}) {
        RunWorld run(mode);
        run.box("Truck", {0, 0, 4}, {2, 2, 2}, "TrafficCar", "Untagged", false, true);
        run.drive(15, 25);  // reaches the truck within a quarter second
        const bool highway = mode == GameType::highwayMode;
        EXPECT_EQ(run.handler().gameover, highway) << int(mode);
        EXPECT_EQ(run.probe().crashed, highway ? 1 : 0);
    }
}

TEST(RunCrash, ASecondCrashAfterTheEndPlaysTheCrashButEndsNothingMore) {
    RunWorld run;
    run.stand(1);
    run.handler().totalCoins = 30;
    GameObject& truck = run.box("Truck", {10, 0, 0}, {1, 1, 1}, "TrafficCar");
    run.handler().on_collision_enter(hit_by(truck, {0, 0, 12}));
    run.stand(200);
    ASSERT_EQ(run.world().prefs().get_int("PlayerCoins"), 30);
    const int disabled = run.probe().disabled;

    run.handler().on_collision_enter(hit_by(truck, {0, 0, 12}));
    run.stand(200);
    EXPECT_EQ(run.probe().crashed, 2);
    EXPECT_EQ(run.world().prefs().get_int("PlayerCoins"), 30);
    EXPECT_EQ(run.probe().disabled, disabled);  // no second end sequence
    EXPECT_FALSE(run.handler().is_running("GameOver"));
}

}  // namespace
}  // namespace vw::test
