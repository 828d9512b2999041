// The battery: drain with speed, the low-battery warning, batteries picked up, and the run
// ending on an empty battery.
#include "run_fixture.hpp"

namespace vw::test {
namespace {

TEST(RunEnergy, Speed90DrainsTwoAndAHalfPerSecondAndTheLastFiveTakeTwelveAndAHalfSeconds) {
    RunWorld run;
    PlayerHandler& h = run.handler();
    run.drive_seconds(30, 1);  // 30 m/s is speed 90
    EXPECT_NEAR(h.totalEnergy, 97.5f, 1e-3f);
    run.drive_seconds(30, 37);
    // One frame at speed 90 drains 0.05: 100 reaches 5 within a frame of 38 s.
    EXPECT_NEAR(h.totalEnergy, 5.0f, 0.051f);
    EXPECT_FALSE(h.gameover);

    run.drive_seconds(30, 12.3);  // 0.4 per second below the mark, whatever the speed
    EXPECT_GT(h.totalEnergy, 0.0f);
    EXPECT_FALSE(h.gameover);
    EXPECT_EQ(run.probe().disabled, 0);
    run.drive_seconds(30, 0.3);
    EXPECT_EQ(h.totalEnergy, 0.0f);
    EXPECT_TRUE(h.gameover);
    EXPECT_GE(run.probe().disabled, 1);  // driver input off at once
}

TEST(RunEnergy, AStandingCarLosesNothingAboveTheLowMarkAndFourTenthsPerSecondAtIt) {
    RunWorld run;
    run.stand(250);
    EXPECT_EQ(run.handler().totalEnergy, 100.0f);
    run.handler().totalEnergy = 5;
    run.stand(50);
    EXPECT_NEAR(run.handler().totalEnergy, 4.6f, 1e-4f);
}

TEST(RunEnergy, ExactlyFiveTakesTheSlowDrain) {
    struct Case {
        float energy, after_one_frame;
    };
    // At speed 90: 0.05 a frame above the mark, 0.008 at or below it.
    for (Case c : {Case{5.0f, 4.992f}, Case{5.001f, 4.951f}, Case{4.9f, 4.892f}}) {
        RunWorld run;
        run.handler().totalEnergy = c.energy;
        run.drive(30, 1);
        EXPECT_NEAR(run.handler().totalEnergy, c.after_one_frame, 1e-4f) << c.energy;
    }
}

TEST(RunEnergy, TheWarningFiresOnceJustBelowFiveAndNotAtFive) {
    RunWorld run;
    run.stand(1);  // the in-game menu's first frame starts the clock at time scale 1
    run.engine().time().set_time_scale(0);  // frames go on, the charge holds still
    run.handler().totalEnergy = 5;
    run.stand(10);
    EXPECT_EQ(run.probe().low_on, 0);
    EXPECT_EQ(run.car_children_named("low_battery"), 0);

    run.handler().totalEnergy = 4.999f;
    run.stand(1);
    EXPECT_EQ(run.probe().low_on, 1);
    EXPECT_EQ(run.car_children_named("low_battery"), 1);
    run.handler().totalEnergy = 3;
    run.stand(20);
    EXPECT_EQ(run.probe().low_on, 1);
    EXPECT_EQ(run.car_children_named("low_battery"), 1);
}

TEST(RunEnergy, ABatteryAt90Leaves125UntilTheNextEnergyStep) {
    RunWorld run;
    run.stand(1);
    run.handler().totalEnergy = 90;
    GameObject& battery = run.box("Battery", {0, 0, 0}, {1, 1, 1}, "Default", "Battery", true);
    run.stand(1);
    ASSERT_EQ(run.probe().energy_at_trigger.size(), 1u);
    EXPECT_EQ(run.probe().energy_at_trigger[0], 125.0f);
    EXPECT_EQ(run.handler().totalEnergy, 100.0f);  // the same frame's energy step clamps it
    EXPECT_FALSE(battery.active_self());
    EXPECT_EQ(run.car_children_named("battery"), 1);
    EXPECT_EQ(run.probe().low_off, 1);
}

TEST(RunEnergy, ABatteryDuringTheWarningRestartsTheEngineAndArmsTheNextWarning) {
    RunWorld run;
    run.handler().totalEnergy = 4;
    run.stand(1);
    ASSERT_EQ(run.probe().low_on, 1);
    ASSERT_EQ(run.car_children_named("low_battery"), 1);

    run.box("Battery", {0, 0, 0}, {1, 1, 1}, "Default", "Battery", true);
    run.stand(1);
    EXPECT_NEAR(run.handler().totalEnergy, 4 + 35 - 0.008f, 1e-3f);
    EXPECT_EQ(run.car_children_named("low_battery"), 0);  // the warning is cut short
    EXPECT_EQ(run.car_children_named("engineStartSound"), 1);

    run.handler().totalEnergy = 4.5f;
    run.stand(1);
    EXPECT_EQ(run.probe().low_on, 2);  // a new fall below the mark warns again
}

TEST(RunEnergy, PickUpsAfterTheEndAreLeftLying) {
    RunWorld run;
    run.handler().totalEnergy = 0.001f;
    run.stand(1);
    ASSERT_TRUE(run.handler().gameover);
    GameObject& coins = run.box("Coins", {0, 0, 0}, {1, 1, 1}, "Default", "HundredCoins", true);
    run.stand(2);
    EXPECT_TRUE(coins.active_self());
    EXPECT_EQ(run.handler().totalCoins, 0);
}

}  // namespace
}  // namespace vw::test
