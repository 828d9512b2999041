// Vehicle lights and accessories: the emergency light show, the horn button, the projector
// under the body and the exhaust that follows the throttle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/render/light.hpp"
#include "platform/render/trail_renderer.hpp"
#include "support/test_world.hpp"
#include "ui/button_siren.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "vehicles/car_controller.hpp"
#include "vehicles/exhaust_gasses.hpp"
#include "vehicles/lights_siren.hpp"

namespace vw {
namespace {

using test::TestWorld;

// Starting intensities of group 1, group 2 and the head lights, and what one frame of
// `dt` at game time `t` leaves. A rise moves towards 3 by dt × 50, a fade towards 0 by
// dt × 10 (both at most all the way).
struct SirenRow {
    const char* what;
    bool siren, flash;
    double t;
    float dt;
    float before[3];
    float after[3];
};

const SirenRow kSirenRows[] = {
    {"both patterns off: nothing moves", false, false, 0.0, 0.02f, {1, 1, 1}, {1, 1, 1}},
    // even second, 20t mod 3 = 0: group 1 rises, group 2 is left; head lights in their tenth
    {"siren, even second, on beat", true, false, 0.0, 0.02f, {0, 1.5f, 0}, {3, 1.5f, 3}},
    {"siren, the third twentieth", true, false, 0.15, 0.02f, {0, 1.5f, 3}, {3, 1.5f, 2.4f}},
    // off beat: both groups fade; the head-light tenth still holds
    {"siren, even second, off beat", true, false, 0.06, 0.02f, {3, 1.5f, 0}, {2.4f, 1.2f, 3}},
    // odd second: group 1 dark, group 2 pulses on the beat
    {"siren, odd second, on beat", true, false, 1.05, 0.02f, {3, 0, 3}, {2.4f, 3, 2.4f}},
    {"siren, odd second, off beat", true, false, 1.0, 0.02f, {3, 3, 3}, {2.4f, 2.4f, 2.4f}},
    {"siren, the fourth second's head-light flash", true, false, 4.02, 0.02f, {0, 0, 0}, {0, 0, 3}},
    // flash: group 1 once a second, faded on odd twentieths, left on other even ones
    {"flash, start of a second", false, true, 2.0, 0.02f, {0, 1, 1}, {3, 1, 1}},
    {"flash, odd twentieth", false, true, 2.05, 0.02f, {3, 1, 1}, {2.4f, 1, 1}},
    {"flash, other even twentieth", false, true, 2.1, 0.02f, {1.7f, 1, 1}, {1.7f, 1, 1}},
    // both: group 1 fades twice in the frame, the flash pattern's last
    {"both, off beat", true, true, 0.05, 0.02f, {3, 3, 0}, {1.92f, 2.4f, 3}},
    {"both, start of a second", true, true, 2.0, 0.02f, {0, 1, 0}, {3, 0.8f, 0}},
    // a very slow frame: the fractions reach 1 and the lights jump
    {"slow frame rises all the way", true, false, 0.0, 0.5f, {0, 0, 0}, {3, 0, 3}},
    {"slow frame fades all the way", true, false, 1.0, 0.5f, {3, 3, 3}, {0, 0, 0}},
};

TEST(LightsSiren, PatternTable) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Car", "components": [{"type": "LightsSiren",
        "lightGroup1": [{"ref": "Car/A"}, {"ref": "Car/B"}], "lightGroup2": [{"ref": "Car/C"}],
        "headLights": [{"ref": "Car/H"}]}], "children": [
        {"name": "A", "components": [{"type": "Light"}]}, {"name": "B", "components": [{"type": "Light"}]},
        {"name": "C", "components": [{"type": "Light"}]}, {"name": "H", "components": [{"type": "Light"}]}]}]})"));
    LightsSiren& siren = w.component<LightsSiren>("Car");
    Light* group1[] = {&w.component<Light>("Car/A"), &w.component<Light>("Car/B")};
    Light& group2 = w.component<Light>("Car/C");
    Light& head = w.component<Light>("Car/H");
    for (const SirenRow& r : kSirenRows) {
        SCOPED_TRACE(r.what);
        for (Light* l : group1) l->intensity = r.before[0];
        group2.intensity = r.before[1];
        head.intensity = r.before[2];
        siren.sirenOn = r.siren;
        siren.flashLightsOn = r.flash;
        siren.step(r.t, r.dt);
        for (Light* l : group1) EXPECT_NEAR(l->intensity, r.after[0], 1e-4);
        EXPECT_NEAR(group2.intensity, r.after[1], 1e-4);
        EXPECT_NEAR(head.intensity, r.after[2], 1e-4);
    }
}

// The police car as shipped: its two roof groups take turns and never light together, and
// the vehicle's own head lights are not the siren's.
TEST(LightsSiren, ThePoliceCarsGroupsTakeTurns) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"template": "PlayerVehicles/PD", "name": "PD"}]})"));
    Light& one = w.component<Light>("PD/Light Bar/Group 1");
    Light& two = w.component<Light>("PD/Light Bar/Group 2");
    float peak[2][2] = {};  // [second even/odd][group]
    for (int f = 0; f < 200; ++f) {
        w.step();
        const int odd = static_cast<int>(w.engine().time().time()) % 2;
        peak[odd][0] = std::max(peak[odd][0], one.intensity);
        peak[odd][1] = std::max(peak[odd][1], two.intensity);
    }
    EXPECT_GT(peak[0][0], 2.5f);
    EXPECT_GT(peak[1][1], 2.5f);
    EXPECT_LT(peak[1][0], 2.5f);  // what is left of the even second's last pulse, fading
    EXPECT_LT(peak[0][1], 2.5f);
    EXPECT_FLOAT_EQ(w.component<Light>("PD/Left Lights/Head light").intensity, 1);
}

TEST(HornButton, SoundsTheHornAndFindsANewVehicleAfterTheOldOneHasGone) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"template": "UI/InGameUI"},
                                       {"template": "PlayerVehicles/Sahin", "name": "First"}]})"));
    w.step();
    // as a play scene's layout shows it
    w.component<MenuHandlerGameplay>("InGameUI/Canvas").gameplayCanvas->set_active(true);
    const std::string button = "InGameUI/Canvas/Gameplay/Controls/HornButton";
    ASSERT_TRUE(w.click(button));
    w.step();
    EXPECT_TRUE(w.component<CarController>("First").horn_source()->is_playing());
    ASSERT_TRUE(w.click(button));  // the controller's horn is a toggle
    w.step();
    EXPECT_FALSE(w.component<CarController>("First").horn_source()->is_playing());

    w.engine().destroy(w.object("First"));
    w.step();
    GameObject* second = w.engine().instantiate(w.engine().load_template("PlayerVehicles/Sahin"));
    ASSERT_NE(second, nullptr);
    w.step();
    ASSERT_TRUE(w.click(button));
    w.step();
    EXPECT_TRUE(second->get_component<CarController>()->horn_source()->is_playing());
    EXPECT_EQ(w.component<ButtonSiren>(button).playerCar.get(), second);

    // With no vehicle at all the button does nothing, and says nothing.
    w.engine().destroy(*second);
    w.step();
    w.clear_log();
    ASSERT_TRUE(w.click(button));
    EXPECT_TRUE(w.logged_errors().empty());
}

TEST(ProjectorRotation, PointsStraightDownTurnedWithTheHeadingOnly) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Car", "transform": {"rotation": [12, 30, -8]},
        "children": [{"name": "Body", "transform": {"rotation": [0, 15, 0]}, "children": [
            {"name": "Projector", "components": [{"type": "ProjectorRotation"}]}]}]}]})"));
    w.step();
    Transform& p = w.object("Car/Body/Projector").transform();
    EXPECT_NEAR(p.forward().y, -1, 1e-4);
    const Vec3 heading = w.object("Car").transform().root().rotation() * Vec3::forward();
    const float yaw = std::atan2(heading.x, heading.z) * 57.29578f;
    // Its picture's up is the vehicle's heading, flattened.
    const Vec3 up = p.up();
    EXPECT_NEAR(std::atan2(up.x, up.z) * 57.29578f, yaw, 0.05);
    EXPECT_NEAR(up.y, 0, 1e-4);
}

TEST(ExhaustGasses, MirrorsTheMotorInputAndThickensTheSmoke) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"template": "PlayerVehicles/PD", "name": "PD"}]})"));
    w.step();
    ExhaustGasses& exhaust = w.component<ExhaustGasses>("PD");
    EXPECT_EQ(exhaust.chopperScript.get(), w.object("PD").get_component<CarController>());
    TrailRenderer& smoke = w.component<TrailRenderer>("PD/Exhaust");
    const float idle_alpha = smoke.start_color.a;
    w.input().set_axis("Vertical", 1);
    w.step(5);
    EXPECT_FLOAT_EQ(exhaust.motorInput, w.component<CarController>("PD").motorInput);
    EXPECT_NEAR(exhaust.motorInput, 1, 1e-4);
    EXPECT_NEAR(smoke.start_width, exhaust.fullWidth, 1e-4);
    EXPECT_GT(smoke.start_color.a, idle_alpha);
}

}  // namespace
}  // namespace vw
