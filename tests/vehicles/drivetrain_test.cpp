// The drive train the player's cars, the arena's cars and the tracked vehicles share: the
// edges of its gear tables and engine speed, and that no vehicle sets the physics step.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "support/test_world.hpp"
#include "vehicles/drivetrain.hpp"

namespace vw::test {
namespace {

Curve flat(float value) {
    Curve c;
    c.keys = {{.time = 0, .value = value}, {.time = 300, .value = value}};
    return c;
}

TEST(Drivetrain, GearTablesAndTorqueCurvesCoverEveryGear) {
    const std::vector<Curve> curves{flat(1.0f), flat(0.5f)};
    const std::vector<float> starts{0, 30, 60};
    struct Case {
        int gear;
        float factor;  // torque factor at speed 50
        float begins;  // where the gear begins
    };
    const Case cases[] = {
        {-1, 1.0f, kGearNeverBegins},  // a gear below the first: the first curve
        {0, 1.0f, 0},
        {1, 0.5f, 30},
        {2, 0.5f, 60},                // more gears than curves: the last curve serves them
        {5, 0.5f, kGearNeverBegins},  // a gear the table lacks is never reached
    };
    for (const Case& c : cases) {
        EXPECT_EQ(torque_factor(curves, c.gear, 50), c.factor) << "gear " << c.gear;
        EXPECT_EQ(gear_start_speed(starts, c.gear), c.begins) << "gear " << c.gear;
    }
    EXPECT_EQ(torque_factor({}, 2, 50), 1.0f) << "no curves: full torque";

    // Up only past the next gear's start, never from the top gear or into a missing one.
    EXPECT_TRUE(upshift_due(starts, 0, 3, 31));
    EXPECT_FALSE(upshift_due(starts, 0, 3, 30));
    EXPECT_FALSE(upshift_due(starts, 2, 3, 1000));
    EXPECT_FALSE(upshift_due(starts, 2, 6, 1000));

    // Dropping back starts a change to every gear already passed, lowest first, so the
    // highest the speed allows decides; standing still passes none and changes nothing.
    for (const auto& [speed, expected] :
         {std::pair{45.0f, std::vector<int>{0, 1}}, std::pair{61.0f, std::vector<int>{0, 1, 2}},
          std::pair{0.0f, std::vector<int>{}}}) {
        std::vector<int> changes;
        downshift_to_speed(starts, 3, speed, [&](int gear) { changes.push_back(gear); });
        EXPECT_EQ(changes, expected) << "speed " << speed;
    }
}

TEST(Drivetrain, EngineSpeedFollowsTheFrontWheelsDividedByTheGearWithinItsRange) {
    struct Case {
        float front_rpm;
        int gear;
        float rpm;
    };
    // 12 engine rpm per wheel rpm, 1000 to 6000 rpm.
    const Case cases[] = {
        {0, 0, 1000},     // standing: idle
        {200, 0, 3400},   // (200 × 12 + 1000) ÷ 1
        {200, 1, 1700},   // the same wheels in second gear
        {1000, 0, 6000},  // held at the top of the range
        {0, 3, 1000},     // idle ÷ 4 is held at the bottom
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(engine_rpm(c.front_rpm, c.gear, 12, 1000, 6000), c.rpm)
            << c.front_rpm << " rpm in gear " << c.gear;
    EXPECT_EQ(front_wheel_rpm({}, {}), 0) << "missing wheels stand still";
}

// The physics step belongs to the engine: a vehicle starting in a scene keeps whatever step
// the engine runs at, here one the vehicles were never tuned for.
TEST(Drivetrain, NoVehicleSetsThePhysicsStep) {
    for (const char* type : {"CarController", "AICarController", "TrackedController"}) {
        TestWorld w;
        w.engine().time().set_fixed_delta_time(0.01f);
        ASSERT_TRUE(w.load(std::string(R"({"objects": [{"name": "Vehicle", "components": [)") +
                           R"({"type": "Rigidbody"}, {"type": ")" + type + R"("}]}]})"))
            << type;
        w.step(3);
        EXPECT_EQ(w.engine().time().fixed_step_us(), 10'000) << type;
    }
}

}  // namespace
}  // namespace vw::test
