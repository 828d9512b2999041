// The autopilot flying the helicopter scene: it takes off, flies to pick-ups and through
// them, lands on a pad and takes off again, through the pilot's own axes.
#include <gtest/gtest.h>

#include "highway/player_handler.hpp"
#include "modes/autopilot.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/store/preferences.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

TEST(HeliAutopilot, TakesOffPicksUpLandsAndTakesOffAgain) {
    TestWorld w;
    w.prefs().set_int("CarIndex", 14);
    w.prefs().set_string("SceneIndex", "Helicopter");
    ASSERT_TRUE(w.load_scene("Helicopter"));
    Autopilot& pilot = Autopilot::engage(w.engine());
    pilot.pickupsPerLanding = 2;
    w.step_seconds(3);
    EXPECT_EQ(pilot.flightPhase, "takeoff");
    float highest = 0;
    bool landed = false, flew_again = false;
    for (int i = 0; i < 50 * 100 && !flew_again; ++i) {
        w.step();
        highest = std::max(highest, w.object("Chopper").transform().position().y);
        landed |= pilot.flightPhase == "ground";
        flew_again = landed && pilot.flightPhase == "cruise";
    }
    EXPECT_GT(highest, pilot.cruiseAltitude - 3);
    EXPECT_GE(pilot.pickupsTaken, 2);
    EXPECT_GE(pilot.landings, 1);
    EXPECT_TRUE(flew_again);
    // The coins it flew through are the run's.
    PlayerHandler& run = *w.object("Chopper").get_component<PlayerHandler>();
    EXPECT_GT(run.totalCoins, 0);
    EXPECT_FALSE(run.gameover);
    // The same input a pilot gives.
    EXPECT_FLOAT_EQ(w.input().get_axis("Vertical"), pilot.throttleAxis);
    EXPECT_FLOAT_EQ(w.input().get_axis("Horizontal"), pilot.steerAxis);
    EXPECT_FLOAT_EQ(w.input().get_axis("Mouse Y"), pilot.pitchAxis);
    EXPECT_EQ(w.engine().log().error_count(), 0);
}

TEST(HeliAutopilot, StartsTheSceneAgainWhenTheBatteryHasRunOut) {
    TestWorld w;
    w.prefs().set_int("CarIndex", 17);
    w.prefs().set_string("SceneIndex", "Helicopter");
    ASSERT_TRUE(w.load_scene("Helicopter"));
    Autopilot& pilot = Autopilot::engage(w.engine());
    w.step_seconds(8);
    GameObject* first = w.engine().find_with_tag("Player");
    ASSERT_TRUE(first);
    const Ref<GameObject> first_run(first);
    PlayerHandler& run = *first->get_component<PlayerHandler>();
    run.totalEnergy = 0.5f;
    w.step_seconds(12);  // game over, the end panel at 3.25 s, the restart 2 s later
    EXPECT_EQ(pilot.runsFinished, 1);
    GameObject* second = w.engine().find_with_tag("Player");
    ASSERT_TRUE(second);
    EXPECT_FALSE(first_run) << "the scene was loaded again";
    w.step_seconds(6);
    EXPECT_EQ(pilot.flightPhase, "takeoff");
    EXPECT_GT(second->transform().position().y, 8) << "flying again";
}

}  // namespace
}  // namespace vw::test
