// A run pauses by the back key (Escape, a gamepad's B) and when the player leaves the game
// (the window loses focus or is minimised), in the shipped Town_Highway scene; it stays
// paused, panel open, until the player resumes it.
#include <gtest/gtest.h>

#include "highway/player_handler.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/services/service_screen.hpp"
#include "platform/store/preferences.hpp"
#include "support/test_world.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw::test {
namespace {

struct PlayedRun {
    TestWorld w;
    PlayedRun() {
        w.prefs().set_string("SceneIndex", "Town_Highway");
        EXPECT_TRUE(w.load_scene("Town_Highway"));
        w.step_seconds(1);
    }
    MenuHandlerGameplay& menu() { return *MenuHandlerGameplay::Instance(w.engine()); }
    GameObject& player() { return *w.engine().find_with_tag("Player"); }
    bool paused() {
        const bool panel = menu().optionsMenu && menu().optionsMenu->active_self();
        const bool stopped = w.engine().time().time_scale() == 0;
        EXPECT_EQ(panel, menu().optionsMenuOn);
        EXPECT_EQ(stopped, menu().optionsMenuOn) << "the clock stops exactly while the panel shows";
        return menu().optionsMenuOn;
    }
    // The run stands still: the vehicle has not moved over half a second.
    bool frozen() {
        const Vec3 before = player().transform().position();
        w.step_seconds(0.5);
        return (player().transform().position() - before).length() < 1e-4f;
    }
};

TEST(RunPause, TheBackKeyPausesAndResumesARun) {
    PlayedRun r;
    Input& in = r.w.input();
    ASSERT_FALSE(r.paused());
    in.tap_key("Escape");
    r.w.step();
    EXPECT_TRUE(r.paused());
    EXPECT_TRUE(r.frozen());
    in.tap_key("Escape");
    r.w.step();
    EXPECT_FALSE(r.paused());
    EXPECT_FALSE(r.frozen());

    // A gamepad's B is the same key.
    in.set_gamepad_button("b", true);
    r.w.step();
    in.set_gamepad_button("b", false);
    EXPECT_TRUE(r.paused());
    r.w.step(5);
    EXPECT_TRUE(r.paused()) << "held or let go, one press is one pause";
    ASSERT_TRUE(r.w.click("InGameUI/Canvas/OptionsMenu/Resume"));
    EXPECT_FALSE(r.paused());

    // An ended run has its own panel: the key pauses nothing there.
    r.player().get_component<PlayerHandler>()->gameover = true;
    in.tap_key("Escape");
    r.w.step();
    EXPECT_FALSE(r.paused());
    EXPECT_TRUE(r.w.logged_errors().empty());
}

TEST(RunPause, LeavingTheGamePausesTheRunUntilThePlayerResumes) {
    PlayedRun r;
    // Focus lost (or minimised, or another app in front: each pauses the application).
    r.w.engine().application_pause(true);
    EXPECT_TRUE(r.paused());
    EXPECT_TRUE(r.frozen());
    // Back in the game: still paused, the panel waiting for the player.
    r.w.engine().application_pause(false);
    EXPECT_TRUE(r.paused());
    EXPECT_TRUE(r.frozen());
    // Leaving again while paused keeps the one pause.
    r.w.engine().application_pause(true);
    r.w.engine().application_pause(false);
    EXPECT_TRUE(r.paused());
    r.w.input().tap_key("Escape");
    r.w.step();
    EXPECT_FALSE(r.paused());
    EXPECT_FALSE(r.frozen());
}

// A full-screen service over a paused run keeps the back key: the run cannot be resumed
// under an ad it cannot see.
TEST(RunPause, TheBackKeyResumesNothingUnderAnAd) {
    PlayedRun r;
    r.w.input().tap_key("Escape");
    r.w.step();
    ASSERT_TRUE(r.paused());
    ServiceScreen* ad = r.w.engine().system<ServiceHub>()->screen("Services/AdScreen");
    ASSERT_TRUE(ad);
    ad->game_object().set_active(true);
    r.w.step();
    r.w.input().tap_key("Escape");
    r.w.step();
    EXPECT_TRUE(r.paused());
    ad->game_object().set_active(false);
    r.w.step();
    r.w.input().tap_key("Escape");
    r.w.step();
    EXPECT_FALSE(r.paused());
}

// Out of a run (the main menu) leaving the game opens no pause panel.
TEST(RunPause, LeavingTheMainMenuPausesNothing) {
    TestWorld w;
    ASSERT_TRUE(w.load_scene("Startup"));
    w.step(3);
    ASSERT_EQ(w.engine().active_scene_name(), "MainMenu");
    w.engine().application_pause(true);
    w.engine().application_pause(false);
    w.step();
    EXPECT_EQ(w.engine().time().time_scale(), 1);
    if (MenuHandlerGameplay* menu = MenuHandlerGameplay::Instance(w.engine())) {
        EXPECT_FALSE(menu->optionsMenuOn);
    }
}

}  // namespace
}  // namespace vw::test
