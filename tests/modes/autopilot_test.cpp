// The autopilot driving the test highway in a headless world, and the voltway program
// playing it with --autopilot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "highway/player_handler.hpp"
#include "modes/autopilot.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "support/temp_dir.hpp"
#include "support/test_world.hpp"
#include "ui/drive_button.hpp"
#include "vehicles/car_controller.hpp"

namespace vw {
namespace {

using test::TestWorld;
namespace fs = std::filesystem;

struct Drive {
    TestWorld w;
    Autopilot* pilot = nullptr;
    explicit Drive(double seconds) {
        EXPECT_TRUE(w.load_scene("TestHighway"));
        pilot = &Autopilot::engage(w.engine());
        w.step_seconds(seconds);
    }
    GameObject& vehicle() { return w.object("Sahin"); }
    PlayerHandler& run() { return *vehicle().get_component<PlayerHandler>(); }
};

TEST(Autopilot, PassesTrafficAndKeepsTheSpeedUp) {
    Drive d(25);
    CarController& car = *d.vehicle().get_component<CarController>();
    PlayerHandler& run = d.run();
    // Several parked cars stand in each lane within the first 600 m.
    EXPECT_FALSE(run.gameover);
    EXPECT_GT(d.vehicle().transform().position().z, 450.0f);
    EXPECT_GT(car.speed, 50.0f);
    EXPECT_GT(run.totalCoins, 0);
    EXPECT_GT(run.nearMisses, 0);
    // The same input a player gives.
    EXPECT_FLOAT_EQ(d.w.input().get_axis("Vertical"), d.pilot->throttleAxis);
    EXPECT_FLOAT_EQ(d.w.input().get_axis("Horizontal"), d.pilot->steerAxis);
    EXPECT_EQ(d.w.engine().log().error_count(), 0);
}

TEST(Autopilot, IsOneAndKeptAcrossSceneLoads) {
    TestWorld w;
    ASSERT_TRUE(w.load_scene("TestHighway"));
    Autopilot& a = Autopilot::engage(w.engine());
    EXPECT_EQ(&Autopilot::engage(w.engine()), &a);
    ASSERT_TRUE(w.load_scene("TestHighway"));
    w.step();
    EXPECT_EQ(&Autopilot::engage(w.engine()), &a);
}

// The autopilot drives with the axes, as a keyboard would, and leaves the on-screen pedals to
// the player: a press of the brake pedal still counts against its throttle.
TEST(Autopilot, DrivesWithTheAxesAndLeavesTheOnScreenPedalsToThePlayer) {
    TestWorld w;
    ASSERT_TRUE(w.load_scene("TestHighway"));
    Autopilot::engage(w.engine());
    w.step_seconds(1);
    CarController& car = w.component<CarController>("Sahin");
    DriveButton& gas = w.component<DriveButton>("InGameUI/Canvas/Gameplay/Controls/Gas");
    DriveButton& brake = w.component<DriveButton>("InGameUI/Canvas/Gameplay/Controls/Brake");
    // Below the cruising speed it holds the throttle, and no pedal.
    EXPECT_FLOAT_EQ(w.input().get_axis("Vertical"), 1);
    EXPECT_FALSE(gas.pressing);
    EXPECT_GT(car.motorInput, 0.99f);
    brake.OnPress();
    w.step_seconds(0.5);
    EXPECT_LT(car.motorInput, 0.1f);
    brake.OnRelease();
}

TEST(Autopilot, SameSeedDrivesTheSameRun) {
    Drive a(30), b(30);
    EXPECT_EQ(a.vehicle().transform().position(), b.vehicle().transform().position());
    EXPECT_EQ(a.run().totalEnergy, b.run().totalEnergy);
    EXPECT_EQ(a.run().totalCoins, b.run().totalCoins);
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The whole program, twice with one seed: a run that ends and is credited, without a crash,
// and identical dumps.
TEST(AutopilotRun, TwoMinutesOnTheTestHighwayRepeatExactly) {
    const char* bin = std::getenv("VOLTWAY_BIN");
    if (!bin || !*bin) GTEST_SKIP() << "VOLTWAY_BIN is not set (ctest sets it)";
    const test::TempDir tmp("vw-autopilot");
    const fs::path dir = tmp.path();
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path dump = dir / ("out" + std::to_string(i) + ".json");
        const std::string cmd =
            std::string("'") + fs::absolute(bin).string() +
            "' --headless --scene TestHighway --autopilot --seconds 120 --seed 7 --profile '" +
            (dir / ("p" + std::to_string(i) + ".db")).string() + "' --dump '" + dump.string() +
            "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        dumps[i] = read_text(dump);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    nlohmann::json d = nlohmann::json::parse(dumps[0]);
    EXPECT_EQ(d["errors"], 0);
    EXPECT_GT(d["profile"].value("PlayerCoins", 0), 0);
    for (const auto& o : d["objects"])
        if (o["path"] == "Autopilot") {
            const auto& a = o["components"]["Autopilot"];
            EXPECT_GE(a["runsFinished"].get<int>(), 1);
            // Runs end on an empty battery or at the end of the road, not against a parked
            // car it was passing or moving over beside.
            EXPECT_EQ(a["runsCrashed"].get<int>(), 0);
            EXPECT_GT(a["lastRunCoins"].get<int>(), 0);
            EXPECT_GT(a["lastRunNearMisses"].get<int>(), 0);
        }
}

}  // namespace
}  // namespace vw
