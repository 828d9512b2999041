#include <gtest/gtest.h>

#include "platform/ui/ui_system.hpp"
#include "support/test_world.hpp"
#include "ui/drive_button.hpp"

namespace vw {
namespace {

// The gas pedal at the bottom right and the left arrow at the bottom left of a 1280x720
// canvas, 200x200 each.
constexpr const char* kControls = R"({"objects": [
  {"name": "Controls", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gas", "components": [{"type": "RectLayout", "anchor_min": [1, 0], "anchor_max": [1, 0],
        "pivot": [1, 0], "size_delta": [200, 200]}, {"type": "Image"}, {"type": "DriveButton"}]},
    {"name": "Left", "components": [{"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [0, 0],
        "pivot": [0, 0], "size_delta": [200, 200]}, {"type": "Image"}, {"type": "DriveButton"}]}]}]})";

constexpr Vec2 kOnGas{1180, 620}, kOnLeft{100, 620}, kNowhere{640, 100};

TEST(DriveButton, AFingerOnItPressesItUntilThatFingerLifts) {
    test::TestWorld w;
    ASSERT_TRUE(w.load(kControls)) << w.errors().front();
    auto& gas = w.component<DriveButton>("Controls/Gas");
    auto& left = w.component<DriveButton>("Controls/Left");
    Input& in = w.input();
    w.step();

    in.set_pointer(1, kNowhere, true);
    w.step();
    EXPECT_FALSE(gas.pressing);
    in.set_pointer(1, kNowhere, false);

    in.set_pointer(1, kOnGas, true);
    in.set_pointer(2, kOnLeft, true);  // gas and steering at once
    w.step(10);
    EXPECT_TRUE(gas.pressing);
    EXPECT_TRUE(left.pressing);
    EXPECT_NEAR(gas.input, 0.6f, 1e-4);  // the press counts from its own frame

    in.set_pointer(1, kNowhere, true);  // sliding off the pedal keeps the throttle
    w.step();
    EXPECT_TRUE(gas.pressing);
    in.set_pointer(3, kOnGas, true);  // a second finger on it
    w.step();
    in.set_pointer(1, kNowhere, false);
    w.step();
    EXPECT_TRUE(gas.pressing) << "the second finger still holds it";
    in.remove_pointer(3);
    in.remove_pointer(2);
    w.step();
    EXPECT_FALSE(gas.pressing);
    EXPECT_FALSE(left.pressing);
}

}  // namespace
}  // namespace vw
