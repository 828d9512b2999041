// The helicopter holds the mouse while the player flies it (the window hides the cursor and
// reports only motion, "Mouse X" and "Mouse Y"), and lets go on pause, at the end of the run
// and in the menus; while held, the mouse presses nothing on the screen.
#include <gtest/gtest.h>

#include "modes/chopper_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/rect_layout.hpp"
#include "support/test_world.hpp"
#include "ui/drive_button.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw::test {
namespace {

struct Flight {
    TestWorld w;
    Flight() {
        w.prefs().set_int("CarIndex", 14);
        w.prefs().set_string("SceneIndex", "Helicopter");
        EXPECT_TRUE(w.load_scene("Helicopter"));
        w.step_seconds(1);
    }
    ChopperController& heli() {
        return *w.engine().find_with_tag("Player")->get_component<ChopperController>();
    }
    bool held() {
        EXPECT_EQ(heli().mouseHeld, w.input().mouse_captured());
        return w.input().mouse_captured();
    }
};

TEST(HeliMouse, HeldWhileFlyingAndLetGoOnPauseAtTheEndAndInTheMenu) {
    Flight f;
    EXPECT_TRUE(f.held());
    // The mouse flies: moving it right rolls, up pitches.
    f.w.input().add_mouse_motion({5, -4});
    f.w.step();
    EXPECT_NEAR(f.heli().rollInput, -0.5f, 1e-4f);
    EXPECT_NEAR(f.heli().pitchInput, 0.4f, 1e-4f);

    f.w.input().tap_key("Escape");
    f.w.step();
    EXPECT_TRUE(MenuHandlerGameplay::Instance(f.w.engine())->optionsMenuOn);
    EXPECT_FALSE(f.held()) << "the pause panel needs the cursor";
    ASSERT_TRUE(f.w.click("InGameUI/Canvas/OptionsMenu/Resume"));
    f.w.step();
    EXPECT_TRUE(f.held());

    f.w.engine().send_message(*f.w.engine().find_with_tag("Player"), "DisableController", true);
    f.w.step();
    EXPECT_FALSE(f.held()) << "the run is over";
    f.w.engine().send_message(*f.w.engine().find_with_tag("Player"), "EnableController", true);
    f.w.step();
    EXPECT_TRUE(f.held());

    ASSERT_TRUE(f.w.load_scene("MainMenu"));
    f.w.step(2);
    EXPECT_FALSE(f.w.input().mouse_captured()) << "the helicopter is gone with its scene";
}

// While the game holds the mouse, its button presses nothing it cannot be seen to point at.
TEST(HeliMouse, AHeldMousePressesNoOnScreenControl) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"template": "UI/InGameUI"}]})"));
    w.component<MenuHandlerGameplay>("InGameUI/Canvas").gameplayCanvas->set_active(true);
    w.object("InGameUI/Loading").set_active(false);  // no loading cover over the controls
    w.step();
    const UiRect r = w.component<RectLayout>("InGameUI/Canvas/Gameplay/Controls/Gas").screen_rect();
    DriveButton& gas = w.component<DriveButton>("InGameUI/Canvas/Gameplay/Controls/Gas");
    Input& in = w.input();
    in.set_mouse_position({r.x + r.w / 2, r.y + r.h / 2});
    in.set_mouse_button(0, true);
    w.step();
    EXPECT_TRUE(gas.pressing);
    in.capture_mouse(true);
    w.step();
    EXPECT_FALSE(gas.pressing) << "taking the mouse lets go of what it held";
    in.set_mouse_button(0, false);
    in.set_mouse_button(0, true);
    w.step();
    EXPECT_FALSE(gas.pressing);
    in.set_mouse_button(0, false);
    in.capture_mouse(false);
    in.set_mouse_button(0, true);
    w.step();
    EXPECT_TRUE(gas.pressing) << "given back, the mouse presses where it is";
}

}  // namespace
}  // namespace vw::test
