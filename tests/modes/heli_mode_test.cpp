// The helicopter scene played headless: a flight with the pilot's axes from the home pad and
// back, the run's battery and its end, and the scene's holder of the mode's panels.
#include <gtest/gtest.h>

#include <cmath>

#include "highway/player_handler.hpp"
#include "modes/chopper_controller.hpp"
#include "modes/heli_game_play_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/preferences.hpp"
#include "support/test_world.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw::test {
namespace {

struct HeliScene {
    TestWorld w;
    explicit HeliScene(int vehicle = 14) {
        w.prefs().set_int("CarIndex", vehicle);
        w.prefs().set_string("SceneIndex", "Helicopter");
        EXPECT_TRUE(w.load_scene("Helicopter"));
        w.step(2);  // the spawner's first frame has ended
    }
    GameObject& heli() {
        GameObject* h = w.engine().find_with_tag("Player");
        EXPECT_TRUE(h);
        return *h;
    }
    ChopperController& chopper() { return *heli().get_component<ChopperController>(); }
    PlayerHandler& run() { return *heli().get_component<PlayerHandler>(); }
    Vec3 at() { return heli().transform().position(); }
    float heading() { return heli().transform().euler_angles().y; }
    // The throttle whose lift carries the helicopter's weight.
    float hover() {
        return heli().get_component<Rigidbody>()->mass * 9.81f / chopper().EngineTorque;
    }
};

TEST(HeliMode, TakesOffClimbsTurnsRoundAndLandsAgain) {
    HeliScene s;
    ASSERT_TRUE(s.heli().get_component<PlayerHandler>()) << "the run controller was added";
    EXPECT_TRUE(s.w.engine().find("InGameUI/Canvas/Gameplay")->active_self());

    // Throttle up: nothing happens until the engine has started.
    s.w.input().set_axis("Vertical", 1);
    s.w.step_seconds(1.9);
    EXPECT_FALSE(s.chopper().engineRunning);
    const Vec3 pad = s.at();
    EXPECT_NEAR(s.heli().get_component<Rigidbody>()->velocity().y, 0, 0.05f) << "standing";
    s.w.step_seconds(0.1);
    EXPECT_TRUE(s.chopper().engineRunning);
    s.w.step_seconds(4);
    EXPECT_GT(s.at().y, pad.y + 10);
    EXPECT_GT(s.chopper().altitudeSpeed, 1);

    // Hover and turn round on the spot.
    s.w.input().set_axis("Vertical", s.hover() + 0.02f);
    s.w.input().set_axis("Horizontal", 1);
    float turned = 0, last = s.heading();
    for (int i = 0; i < 50 * 10 && turned < 360; ++i) {
        s.w.step();
        float d = s.heading() - last;
        if (d < -180) d += 360;
        last = s.heading();
        turned += d;
        // Past 1 rad/s by no more than one step's push.
        EXPECT_LE(s.chopper().yawSpeed, 1.7f);
    }
    EXPECT_GE(turned, 360) << "a full turn within 10 s";
    s.w.input().set_axis("Horizontal", 0);

    // Throttle closed: it sinks at about 2.5 m/s and settles back on its pad.
    s.w.input().set_axis("Vertical", 0);
    s.w.step_seconds(3);
    EXPECT_NEAR(s.chopper().altitudeSpeed, -2.5f, 0.6f);
    s.w.step_seconds(15);
    // Down on its sledge again, on the pad or the ground beside it (the pad stands 0.3 high).
    EXPECT_NEAR(s.at().y, pad.y, 0.4f);
    EXPECT_LT(s.heli().get_component<Rigidbody>()->velocity().length(), 0.1f);
    EXPECT_FALSE(s.run().gameover);
    EXPECT_EQ(s.w.engine().log().error_count(), 0);
}

TEST(HeliMode, FlyingDrainsTheBatteryAndAnEmptyOneEndsTheRun) {
    struct Case {
        int stored;  // best score before the run
        int best;    // after it
    };
    for (Case c : {Case{100, 300}, Case{500, 500}}) {
        SCOPED_TRACE(c.stored);
        HeliScene s(17);
        s.w.prefs().set_int("HeliHighScoe", c.stored);
        // Up and away, nose down.
        s.w.input().set_axis("Vertical", 0.8f);
        s.w.step_seconds(6);
        s.w.input().set_axis("Mouse Y", 0.05f);
        s.w.step_seconds(0.5);
        s.w.input().set_axis("Mouse Y", 0);
        s.w.input().set_axis("Vertical", s.hover() + 0.02f);
        s.w.step_seconds(4);
        EXPECT_LT(s.run().totalEnergy, 99) << "drains with speed";

        s.run().totalCoins = 300;
        s.run().totalEnergy = 1;  // the last of it drains at 0.4 a second
        s.w.step_seconds(3);
        EXPECT_TRUE(s.run().gameover);
        EXPECT_FALSE(s.chopper().canControl) << "switched off by the run";
        s.w.step_seconds(4);
        EXPECT_TRUE(s.w.engine().find("InGameUI/Canvas/GameOver")) << "the game-over panel";
        EXPECT_EQ(s.w.prefs().get_int("HeliHighScoe"), c.best);
        EXPECT_EQ(s.w.prefs().get_int("PlayerCoins"), 300);
        EXPECT_LT(s.chopper().PropellerRPM, 800) << "the rotors run down";
    }
}

TEST(HeliMode, TheManagerIsKnownFromItsFirstFrameAndSwitchesNoPanel) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Manager",
        "components": [{"type": "HeliGamePlayManager", "GamePanel": {"ref": "Panel"}}]},
        {"name": "Panel"}, {"name": "Other", "active": false}]})"));
    EXPECT_EQ(HeliGamePlayManager::Instance(w.engine()), nullptr) << "not before its first frame";
    w.step();
    HeliGamePlayManager* m = HeliGamePlayManager::Instance(w.engine());
    ASSERT_EQ(m, &w.component<HeliGamePlayManager>("Manager"));
    for (const char* name : {"GamePanel", "OptionPanel", ""}) {
        m->PanelSwitch(name);
        w.step();
        EXPECT_TRUE(w.find("Panel")) << name;
        EXPECT_FALSE(w.find("Other")) << name;
    }
    // The manager of the next helicopter scene takes over on its own first frame.
    HeliScene s;
    EXPECT_EQ(HeliGamePlayManager::Instance(s.w.engine()),
              &s.w.component<HeliGamePlayManager>("Heli Game Play Manager"));
    // Panels the scene leaves unset are those of the in-game display that stays.
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(s.w.engine());
    EXPECT_EQ(HeliGamePlayManager::Instance(s.w.engine())->GameOverPanel.get(),
              ui->gameoverCanvas.get());
}

}  // namespace
}  // namespace vw::test
