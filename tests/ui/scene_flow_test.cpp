// The game's chain of scenes with the real data: start-up, main menu, a highway run, and
// back again through the in-game menu, behind the loading cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "highway/player_handler.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/button.hpp"
#include "support/test_world.hpp"
#include "ui/gui_controller.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "ui/menu_handler_main_menu.hpp"
#include "ui/select_scene.hpp"

namespace vw {
namespace {

using test::TestWorld;

constexpr int kCoverFrames = 100;  // the 2 s between closing the cover and the load

struct Flow {
    TestWorld w;

    Engine& e() { return w.engine(); }
    std::string scene() { return e().active_scene_name(); }
    Animator& cover() { return w.component<Animator>("InGameUI/Loading"); }
    bool covered() { return cover().get_bool("transition"); }
    MenuHandlerGameplay& menu() { return w.component<MenuHandlerGameplay>("InGameUI/Canvas"); }
    PlayerHandler* run() {
        GameObject* p = e().find_with_tag("Player");
        return p ? p->get_component<PlayerHandler>() : nullptr;
    }
    template <class T>
    int count() {
        std::vector<T*> all;
        e().find_objects_of_type(all, true);
        return static_cast<int>(all.size());
    }

    // The flow between scenes, without ads: a full-screen ad or the start-up's promotion
    // would hold game time (and the cover's two seconds) until the player closed it. No ad
    // ever finishes loading, and the promotion is put away before it opens.
    void cold_start() {
        if (ServiceHub* hub = ServiceHub::of(e())) {
            ServicesConfig c = hub->config();
            c.ads.load_seconds = 1e6;
            hub->set_config(c);
        }
        ASSERT_TRUE(w.load_scene("Startup"));
        w.step(2);
        ASSERT_EQ(scene(), "MainMenu");
        if (GameObject* promo = e().find("FullSizePromo")) e().destroy(*promo);
    }
    MenuHandlerMainMenu& main_menu() {
        MenuHandlerMainMenu* m = MenuHandlerMainMenu::Instance(e());
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // The test track has no button of its own: chosen as a map button chooses, then started.
    void choose_and_start(const std::string& scene_name) {
        main_menu().SelectScene(scene_name);
        main_menu().StartScene();
    }
    // From the main menu into the test highway, a second into the run.
    void enter_highway() {
        choose_and_start("TestHighway");
        w.step(kCoverFrames + 1);
        ASSERT_EQ(scene(), "TestHighway");
        w.step_seconds(1);
        ASSERT_TRUE(run());
    }
    // Steps until the scene changes from the one active now; the frames it took.
    int frames_until_switch(int limit = 3 * kCoverFrames) {
        const int before = e().active_scene().id();
        for (int n = 1; n <= limit; ++n) {
            w.step();
            if (e().active_scene().id() != before) return n;
        }
        return -1;
    }
};

TEST(SceneFlow, ColdStartHandsOverToTheMainMenuAtTimeScaleOneAndFifty) {
    Flow f;
    f.e().time().set_time_scale(0);  // as a previous session might have left the clock
    f.e().time().set_target_frame_rate(30);
    f.cold_start();
    EXPECT_FLOAT_EQ(f.e().time().time_scale(), 1);
    EXPECT_EQ(f.e().time().target_frame_rate(), 50);
    // The interface came along: one of it, and the main menu's first frame opened its cover.
    EXPECT_EQ(f.count<GUI_Controller>(), 1);
    EXPECT_EQ(GUI_Controller::Instance(f.e())->_handler.get(), &f.menu());
    EXPECT_FALSE(f.covered());
    f.w.step_seconds(1);
    EXPECT_EQ(f.cover().state, "Revealed");
    EXPECT_FALSE(
        f.w.object("InGameUI/Loading").transform().find("Cover")->game_object().active_self());
    // The menu leaves the run's display hidden and seeds the first-launch values.
    EXPECT_FALSE(f.menu().gameplayCanvas->active_self());
    EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 0);
    EXPECT_EQ(f.w.prefs().get_int("PlayerVolume"), 1);
    EXPECT_TRUE(f.w.logged_errors().empty()) << f.w.logged_errors().front();
}

TEST(SceneFlow, TheKeptInterfaceIsTheOnlyOneInAPlaySceneThatBringsItsOwn) {
    Flow f;
    f.cold_start();
    MenuHandlerGameplay* first = &f.menu();
    f.enter_highway();
    EXPECT_EQ(f.count<GUI_Controller>(), 1);
    EXPECT_EQ(f.count<MenuHandlerGameplay>(), 1);
    EXPECT_EQ(MenuHandlerGameplay::Instance(f.e()), first);
    // The highway layout was switched on the kept interface.
    EXPECT_TRUE(first->gameplayCanvas->active_in_hierarchy());
    EXPECT_TRUE(first->Other_Control->active_in_hierarchy());
    EXPECT_FALSE(first->Vehicle_List_Arena->active_in_hierarchy());
    EXPECT_FALSE(f.covered());
}

TEST(SceneFlow, APlaySceneStartedOnItsOwnKeepsItsInterfaceForTheMenu) {
    Flow f;
    ASSERT_TRUE(f.w.load_scene("TestHighway"));
    f.w.step(2);
    MenuHandlerGameplay* own = &f.menu();
    EXPECT_TRUE(own->gameplayCanvas->active_in_hierarchy());
    own->MainMenu();
    EXPECT_GT(f.frames_until_switch(), 0);
    EXPECT_EQ(f.scene(), "MainMenu");
    EXPECT_EQ(MenuHandlerGameplay::Instance(f.e()), own);
    EXPECT_EQ(f.count<GUI_Controller>(), 1);
}

TEST(SceneFlow, LeavingAPausedRunCreditsTheCoinsAndReachesTheMenuAfterTwoSeconds) {
    Flow f;
    f.cold_start();
    f.enter_highway();
    f.w.prefs().set_int("PlayerCoins", 100);
    f.run()->totalCoins = 50;
    f.run()->overSpeedCoins = 12.9f;

    ASSERT_TRUE(f.w.click("InGameUI/Canvas/Gameplay/Pause"));
    EXPECT_FLOAT_EQ(f.e().time().time_scale(), 0);
    EXPECT_TRUE(f.menu().optionsMenuOn);
    ASSERT_TRUE(f.w.click("InGameUI/Canvas/OptionsMenu/MainMenu"));
    // Unpaused before the wait begins, so that the wait can pass at all.
    EXPECT_FLOAT_EQ(f.e().time().time_scale(), 1);
    EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 162);
    EXPECT_TRUE(f.covered());

    const int frames = f.frames_until_switch();
    EXPECT_GE(frames, kCoverFrames);
    EXPECT_LE(frames, kCoverFrames + 1);
    EXPECT_EQ(f.scene(), "MainMenu");
    f.w.step();
    // The run's panels went down with the load, the pause with them, and the cover opened.
    MenuHandlerGameplay& m = f.menu();
    EXPECT_FALSE(m.gameplayCanvas->active_self());
    EXPECT_FALSE(m.optionsMenu->active_self());
    EXPECT_FALSE(m.gameoverCanvas->active_self());
    EXPECT_FALSE(m.optionsMenuOn);
    EXPECT_FALSE(f.covered());
    EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 162);  // credited once
}

TEST(SceneFlow, RestartReloadsTheSceneBeingPlayedNotTheStoredChoice) {
    Flow f;
    f.cold_start();
    f.enter_highway();
    f.w.prefs().set_int("CarIndex", 0);
    // The stored choice names another map: a restart must not follow it.
    f.w.prefs().set_string("SceneIndex", "Town_Highway");
    Ref<GameObject> old_vehicle(f.e().find_with_tag("Player"));
    f.run()->totalCoins = 7;

    ASSERT_TRUE(f.w.click("InGameUI/Canvas/Gameplay/Pause"));
    ASSERT_TRUE(f.w.click("InGameUI/Canvas/OptionsMenu/Restart"));
    EXPECT_FLOAT_EQ(f.e().time().time_scale(), 1);
    EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 7);
    EXPECT_GE(f.frames_until_switch(), kCoverFrames);
    EXPECT_EQ(f.scene(), "TestHighway");
    EXPECT_FALSE(old_vehicle);
    f.w.step(2);
    ASSERT_TRUE(f.run());  // a fresh run on the same map
    EXPECT_EQ(f.run()->totalCoins, 0);
    EXPECT_EQ(f.w.prefs().get_string("SceneIndex"), "Town_Highway");
    EXPECT_TRUE(f.menu().gameplayCanvas->active_in_hierarchy());
    EXPECT_FALSE(f.covered());
    // And the pause panel works as a pause again.
    ASSERT_TRUE(f.w.click("InGameUI/Canvas/Gameplay/Pause"));
    EXPECT_FLOAT_EQ(f.e().time().time_scale(), 0);
}

TEST(SceneFlow, AStartForASceneThatCannotBeLoadedOpensTheCoverAgain) {
    for (const char* choice : {"", "Nowhere_Highway"}) {
        SCOPED_TRACE(choice);
        Flow f;
        f.cold_start();
        f.w.prefs().set_string("SceneIndex", choice);
        f.main_menu().StartScene();
        EXPECT_TRUE(f.covered());
        f.w.clear_log();
        f.w.step(kCoverFrames + 2);
        EXPECT_EQ(f.scene(), "MainMenu");
        EXPECT_FALSE(f.covered());
        EXPECT_FALSE(f.w.logged_errors().empty());  // the failed load is reported
        // The menu is usable again: the next start goes through.
        f.choose_and_start("TestHighway");
        f.w.step(kCoverFrames + 1);
        EXPECT_EQ(f.scene(), "TestHighway");
    }
}

// Every play scene of the build (one entered with a run layout) can be started from the
// main menu, so that a map added to data/scenes is not left unreachable. The test track is
// the one scene players are not offered.
TEST(SceneFlow, TheMainMenuStartsEveryPlaySceneOfTheBuild) {
    Flow f;
    f.cold_start();
    std::vector<std::string> offered;
    std::vector<Button*> buttons;
    f.e().find_objects_of_type(buttons, true);
    for (Button* b : buttons)
        for (const ButtonBinding& bind : b->on_click)
            if (bind.calls == "SelectScene.OnClick" && bind.target)
                if (auto* choice = bind.target->get_component<SelectScene>())
                    offered.push_back(choice->sceneName);
    int play_scenes = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VOLTWAY_DATA_DIR) + "/scenes")) {
        std::ifstream in(entry.path());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        bool plays = false;
        for (const auto& o : j.value("objects", nlohmann::json::array()))
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "GamePlayScene" && c.value("Mode", "") != "Menu")
                    plays = true;
        if (!plays) continue;
        ++play_scenes;
        const std::string name = entry.path().stem().string();
        if (name == "TestHighway") continue;
        EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end())
            << "no main-menu button starts " << name;
    }
    EXPECT_GE(play_scenes, 1);
}

TEST(SceneFlow, LeavingWithoutARunDoesNothing) {
    Flow f;
    f.cold_start();
    f.menu().MainMenu();
    f.menu().RestartScene();
    EXPECT_FALSE(f.covered());
    EXPECT_FALSE(f.menu().is_running("LoadingMenu"));
    EXPECT_FALSE(f.menu().is_running("Restart"));
    EXPECT_EQ(f.frames_until_switch(kCoverFrames + 10), -1);
}

}  // namespace
}  // namespace vw
