#include <gtest/gtest.h>

#include "platform/input/input.hpp"

namespace vw {
namespace {

constexpr float kFrame = 0.02f;

TEST(InputAxes, KeysRampTheAxisToFullAndItFallsBackWhenReleased) {
    Input in;
    in.set_key("W", true);
    // 3 units a second: 0.06 a frame, full after 17 frames (1/3 s); the raw value is 1 at once.
    for (int f = 1; f <= 20; ++f) {
        in.advance(kFrame);
        EXPECT_NEAR(in.get_axis("Vertical"), std::min(1.0f, 0.06f * f), 1e-5) << "frame " << f;
        EXPECT_EQ(in.get_axis_raw("Vertical"), 1);
    }
    in.set_key("W", false);
    in.advance(kFrame);
    EXPECT_NEAR(in.get_axis("Vertical"), 0.94f, 1e-5);
    EXPECT_EQ(in.get_axis_raw("Vertical"), 0);
    for (int f = 0; f < 16; ++f) in.advance(kFrame);
    EXPECT_EQ(in.get_axis("Vertical"), 0);

    // Reversing snaps through zero instead of gliding back across it.
    in.set_key("Right", true);
    for (int f = 0; f < 20; ++f) in.advance(kFrame);
    EXPECT_EQ(in.get_axis("Horizontal"), 1);
    in.set_key("Right", false);
    in.set_key("A", true);
    in.advance(kFrame);
    EXPECT_NEAR(in.get_axis("Horizontal"), -0.06f, 1e-5);
    // Both directions held cancel.
    in.set_key("D", true);
    in.advance(kFrame);
    EXPECT_EQ(in.get_axis_raw("Horizontal"), 0);
}

TEST(InputAxes, TheStickAndTheKeysShareAnAxisTheLargerWins) {
    struct Case {
        const char* what;
        float lefty;     // as SDL reports it: up is negative
        bool s_key;      // S held for 20 frames: -1
        float vertical;  // what the game reads
    };
    const Case cases[] = {
        {"stick up, past the dead zone", -1.0f, false, 1.0f},
        {"stick half down", 0.6f, false, -0.5f},  // (0.6 - 0.2) / 0.8
        {"stick resting inside the dead zone", 0.15f, false, 0.0f},
        {"a light stick loses to a held key", -0.4f, true, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        in.set_gamepad_axis("lefty", c.lefty);
        in.set_key("S", c.s_key);
        for (int f = 0; f < 20; ++f) in.advance(kFrame);
        EXPECT_NEAR(in.get_axis("Vertical"), c.vertical, 1e-5);
    }
}

TEST(InputAxes, AScriptedValueWinsOverDevicesUntilCleared) {
    Input in;
    in.set_key("D", true);
    for (int f = 0; f < 20; ++f) in.advance(kFrame);
    in.set_axis("Horizontal", -0.25f);
    in.advance(kFrame);
    EXPECT_EQ(in.get_axis("Horizontal"), -0.25f);
    EXPECT_EQ(in.get_axis_raw("Horizontal"), -0.25f);
    in.set_axis("Gas", 0.5f);  // any name
    EXPECT_EQ(in.get_axis("Gas"), 0.5f);
    in.clear_axis("Horizontal");
    EXPECT_EQ(in.get_axis("Horizontal"), 1);
    in.clear();
    EXPECT_EQ(in.get_axis("Gas"), 0);
}

TEST(InputAxes, MouseMovementIsAnAxisForOneFrame) {
    Input in;
    in.add_mouse_motion({30, -10});  // right and up, in window pixels (y down)
    in.add_mouse_motion({10, 0});
    in.add_mouse_wheel({0, 2});
    in.advance(kFrame);
    EXPECT_FLOAT_EQ(in.get_axis("Mouse X"), 4);
    EXPECT_FLOAT_EQ(in.get_axis("Mouse Y"), 1);
    EXPECT_FLOAT_EQ(in.get_axis("Mouse ScrollWheel"), 0.2f);
    in.advance(kFrame);
    EXPECT_EQ(in.get_axis("Mouse X"), 0);
    EXPECT_EQ(in.get_axis("Mouse ScrollWheel"), 0);
}

TEST(InputAxes, TheAccelerometerComesFromAScriptTheSensorOrTheEmulation) {
    Input in;
    in.advance(kFrame);
    EXPECT_EQ(in.acceleration(), (Vec3{0, 0, -1}));  // lying flat: no steering, no pitch
    // Emulated: the right stick tilts at once, the keys ramp like a keyboard axis.
    in.set_gamepad_axis("rightx", 1);
    in.set_gamepad_axis("righty", -1);  // pushed away: tilted forward
    in.advance(kFrame);
    EXPECT_NEAR(in.acceleration().x, 0.5f, 1e-5);
    EXPECT_NEAR(in.acceleration().y, 0.5f, 1e-5);
    EXPECT_NEAR(in.acceleration().z, -0.70711f, 1e-4);
    in.set_gamepad_axis("rightx", 0);
    in.set_gamepad_axis("righty", 0);
    in.set_key("J", true);
    for (int f = 0; f < 20; ++f) in.advance(kFrame);
    EXPECT_NEAR(in.acceleration().x, -0.5f, 1e-5);
    EXPECT_NEAR(in.acceleration().y, 0, 1e-5);
    // A real sensor replaces the emulation; a script's tilt replaces both.
    in.set_sensor_acceleration({0.1f, -0.9f, -0.3f});
    EXPECT_EQ(in.acceleration(), (Vec3{0.1f, -0.9f, -0.3f}));
    in.set_acceleration({0.3f, 0, 0});
    in.set_sensor_acceleration({0.2f, -0.9f, -0.3f});
    EXPECT_EQ(in.acceleration(), (Vec3{0.3f, 0, 0}));
    in.clear();
    EXPECT_EQ(in.acceleration(), (Vec3{0.2f, -0.9f, -0.3f}));
}

}  // namespace
}  // namespace vw
