// What the player sees, through the shipped scenes and the kept in-game interface: the
// run's display and its end, the pause panel's reset, pieces of one mode left over another,
// the top banner's place, and full-screen covers that hold game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "highway/number_text.hpp"
#include "highway/player_handler.hpp"
#include "modes/scene_vehicle_spawner.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collision.hpp"
#include "platform/services/local_ads.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/services/service_screen.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "support/test_world.hpp"
#include "ui/gui_controller.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "ui/menu_handler_main_menu.hpp"

namespace vw {
namespace {

using test::TestWorld;

constexpr int kCoverFrames = 100;  // the loading cover's two seconds

struct Game {
    TestWorld w;

    // From the start-up scene. `ads`: the ads load as shipped; otherwise none ever loads,
    // so that nothing covers the game and holds its time. The start-up's promotion is put
    // away before it opens unless `promotion`.
    explicit Game(bool ads = false, bool promotion = false) {
        if (!ads)
            if (ServiceHub* hub = ServiceHub::of(w.engine())) {
                ServicesConfig c = hub->config();
                c.ads.load_seconds = 1e6;
                hub->set_config(c);
            }
        EXPECT_TRUE(w.load_scene("Startup"));
        w.step(2);
        EXPECT_EQ(w.engine().active_scene_name(), "MainMenu");
        if (!promotion)
            if (GameObject* promo = w.find("FullSizePromo")) w.engine().destroy(*promo);
    }
    Engine& e() { return w.engine(); }
    MenuHandlerGameplay& ui() { return *MenuHandlerGameplay::Instance(e()); }
    MenuHandlerMainMenu& menu() { return *MenuHandlerMainMenu::Instance(e()); }
    PlayerHandler* run() {
        GameObject* p = e().find_with_tag("Player");
        return p ? p->get_component<PlayerHandler>() : nullptr;
    }
    // Chosen and started as the map buttons and START do; an ad that comes with the start
    // is closed as soon as it shows, as a player would.
    void start(const std::string& scene) {
        menu().SelectScene(scene);
        menu().StartScene();
        LocalAds* ads = dynamic_cast<LocalAds*>(&ServiceHub::of(e())->ads());
        for (int n = 0; n < 3 * kCoverFrames && e().active_scene_name() != scene; ++n) {
            w.step();
            if (ads && ads->showing() != LocalAds::Showing::none) ads->close();
        }
        w.step(3);
        ASSERT_EQ(e().active_scene_name(), scene);
    }
    // The text of a label of the interface, shown or not.
    std::string text(std::string_view path) {
        Transform* t = w.object("InGameUI").transform().find(path);
        Text* label = t ? t->game_object().get_component<Text>() : nullptr;
        return label ? label->text : "(no label at " + std::string(path) + ")";
    }
    bool shown(std::string_view path) {
        Transform* t = w.object("InGameUI").transform().find(path);
        return t && t->game_object().active_in_hierarchy();
    }
};

TEST(Screens, TheRunsDisplayNamesItsNumbersAndShowsTheSpeed) {
    Game g;
    g.start("TestHighway");
    // Every number of the display has its name beside it.
    EXPECT_EQ(g.text("Canvas/Gameplay/EnergyCaption"), "BATTERY");
    EXPECT_EQ(g.text("Canvas/Gameplay/ScoreCaption"), "SCORE");
    EXPECT_EQ(g.text("Canvas/Gameplay/OverSpeed/Caption"), "OVER-SPEED BONUS");
    EXPECT_EQ(g.text("Canvas/Gameplay/Speed/Caption"), "SPEED");
    g.w.input().set_axis("Vertical", 1);
    g.w.step_seconds(4);
    ASSERT_TRUE(g.run());
    EXPECT_GT(g.run()->speed, 20);
    EXPECT_EQ(g.text("Canvas/Gameplay/Speed"), std::to_string(std::lround(g.run()->speed)));
}

// The interface outlives every run: what one run left on it must not greet the next.
TEST(Screens, EachRunStartsWithAClearDisplayAndItsEndSaysWhyAndWhatItEarned) {
    struct Case {
        int stored_best;
        bool new_best;
    };
    for (Case c : {Case{0, true}, Case{100000, false}}) {
        SCOPED_TRACE(c.stored_best);
        Game g;
        g.w.prefs().set_int("TownHighScoe", c.stored_best);
        g.start("Town_Highway");
        PlayerHandler* run = g.run();
        ASSERT_TRUE(run);
        // The figure of a fast streak is up; the run then ends on an empty battery.
        show_text(*g.ui().overSpeedBar->game_object().get_component_in_children<Text>(), "37");
        g.ui().overSpeedBar->set_bool("BarEnabled", true);
        run->totalCoins = 120;
        run->totalEnergy = 0.001f;
        g.w.step(2);
        ASSERT_TRUE(run->gameover);
        EXPECT_EQ(run->endReason, EndReason::battery_empty);
        // A quarter second on: the display is down and the reason is up at once, with no
        // empty screen while the end panel waits.
        g.w.step_seconds(0.3);
        EXPECT_FALSE(g.shown("Canvas/Gameplay"));
        EXPECT_TRUE(g.shown("Canvas/GameOverReason"));
        EXPECT_EQ(g.text("Canvas/GameOverReason"), "BATTERY EMPTY");
        EXPECT_FALSE(g.shown("Canvas/GameOver"));
        g.w.step_seconds(3.1);
        ASSERT_TRUE(g.shown("Canvas/GameOver"));
        EXPECT_TRUE(g.shown("Canvas/GameOverReason"));
        EXPECT_EQ(g.text("Canvas/GameOver/BestCaption"), "BEST");
        EXPECT_EQ(g.text("Canvas/GameOver/TotalCaption"), "COINS EARNED");
        EXPECT_EQ(g.text("Canvas/GameOver/YourScore").rfind("YOUR SCORE :", 0), 0u);
        EXPECT_EQ(g.shown("Canvas/GameOver/BestScore"), c.new_best);
        EXPECT_EQ(g.ui().BestScoreImg->enabled(), c.new_best);
        // The badge never sits on the total.
        const UiRect badge = g.ui().BestScoreImg->game_object().get_component<RectLayout>()->rect();
        Transform* total_t = g.w.object("InGameUI").transform().find("Canvas/GameOver/Total");
        const UiRect total = total_t->game_object().get_component<RectLayout>()->rect();
        EXPECT_TRUE(badge.y >= total.y + total.h || badge.y + badge.h <= total.y ||
                    badge.x >= total.x + total.w || badge.x + badge.w <= total.x);

        // Again, from the panel: the next run starts clean.
        ASSERT_TRUE(g.w.click("InGameUI/Canvas/GameOver/Restart"));
        g.w.step(kCoverFrames + 3);
        ASSERT_TRUE(g.run());
        // A new run, told by its state: the old one's memory may well hold the new one.
        EXPECT_FALSE(g.run()->gameover);
        EXPECT_FALSE(g.shown("Canvas/GameOver/BestScore"));
        EXPECT_FALSE(g.ui().BestScoreImg->enabled());
        EXPECT_FALSE(g.shown("Canvas/GameOverReason"));
        EXPECT_EQ(g.text("Canvas/Gameplay/OverSpeed/Label"), "0");
        EXPECT_FALSE(g.ui().overSpeedBar->get_bool("BarEnabled"));
    }
}

TEST(Screens, ACrashAndADeadZoneEachNameTheirEnd) {
    Game g;
    g.start("TestHighway");
    PlayerHandler* run = g.run();
    ASSERT_TRUE(run);
    Collision hit;
    GameObject& traffic = g.e().create_object("Truck");
    traffic.set_layer(g.e().layers().index_of("TrafficCar"));
    hit.game_object = &traffic;
    hit.relative_velocity = {0, 0, 10};
    run->on_collision_enter(hit);
    // The battery running out after the crash changes nothing: the first end is told.
    run->totalEnergy = 0;
    g.w.step_seconds(0.3);
    EXPECT_EQ(run->endReason, EndReason::crashed);
    EXPECT_EQ(g.text("Canvas/GameOverReason"), "CRASHED");
}

TEST(Screens, TheVehicleResetIsOnThePausePanelInFreeRideAndArenaOnly) {
    Game g;
    GUI_Controller& layout = *GUI_Controller::Instance(g.e());
    for (auto [mode, shown] : {std::pair{"Highway", false}, std::pair{"FreeRide", true},
                               std::pair{"Heli", false}, std::pair{"Arena", true}}) {
        layout.SwitchGUI(mode);
        EXPECT_EQ(g.ui().ResetCarBtn->active_self(), shown) << mode;
    }
    // Played: a free ride, the vehicle far from its start, reset from the pause panel.
    g.start("Town_FreeRide");
    g.w.step(5);
    GameObject* car = g.e().find_with_tag("Player");
    SceneVehicleSpawner* spawner = SceneVehicleSpawner::Instance(g.e());
    ASSERT_TRUE(car && spawner);
    car->transform().set_position(spawner->transform().position() + Vec3{40, 5, 60});
    ASSERT_TRUE(g.w.click("InGameUI/Canvas/Gameplay/Pause"));
    ASSERT_TRUE(g.w.click("InGameUI/Canvas/OptionsMenu/ResetCar"));
    EXPECT_LT((car->transform().position() - spawner->transform().position()).length(), 0.01f);
}

TEST(Screens, LeavingTheArenaLeavesNoneOfItsBoardOverTheMenu) {
    Game g;
    g.w.prefs().set_int("OwnedModeIndex2", 1);
    g.start("Arena");
    g.w.step_seconds(7);  // past the intro
    EXPECT_TRUE(g.ui().Vehicle_List_Arena->active_self());
    ASSERT_TRUE(g.w.click("InGameUI/Canvas/Gameplay/Pause"));
    ASSERT_TRUE(g.w.click("InGameUI/Canvas/OptionsMenu/MainMenu"));
    g.w.step(kCoverFrames + 3);
    ASSERT_EQ(g.e().active_scene_name(), "MainMenu");
    EXPECT_FALSE(g.ui().Vehicle_List_Arena->active_self());
    EXPECT_FALSE(g.ui().ResetCarBtn->active_in_hierarchy());
}

// ---- the top banner

// Where the banner is drawn now, in window pixels; empty when it is not on screen.
UiRect banner_rect(Game& g) {
    ServiceScreen* s = ServiceHub::of(g.e())->screen("Services/Banner");
    if (!s || !s->game_object().active_in_hierarchy()) return {};
    Transform* panel = s->transform().find("Canvas/Panel");
    return panel->game_object().get_component<RectLayout>()->screen_rect();
}

bool overlap(const UiRect& a, const UiRect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every shown button and text under `root` that the banner covers, by path.
std::vector<std::string> covered(GameObject& root, const UiRect& banner) {
    std::vector<std::string> out;
    std::vector<RectLayout*> rects;
    root.get_components_in_children(rects);
    for (RectLayout* r : rects) {
        GameObject& o = r->game_object();
        const Text* t = o.get_component<Text>();
        const bool matters = o.get_component<Button>() || (t && !t->text.empty());
        if (matters && overlap(r->screen_rect(), banner)) out.push_back(o.path());
    }
    return out;
}

TEST(Screens, TheBannerCoversNothingOfTheMenuAndNeverShowsOverARunOrTheGarage) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Game g(true);
        g.w.host().ui().set_screen_size(w, h);
        g.w.step_seconds(1.6);
        const UiRect banner = banner_rect(g);
        ASSERT_GT(banner.h, 0) << "displayed over the main panel";
        GameObject& menu = g.w.object("Menu");
        for (const char* panel : {"MainPanel", "Modes", "Highway"}) {
            if (std::string_view(panel) == "Modes")
                g.menu().EnableMenu(g.menu().GameModesPanel.get());
            if (std::string_view(panel) == "Highway")
                g.menu().EnableMenu(g.menu().HighwayStagesPanel.get());
            g.w.step(2);
            EXPECT_EQ(covered(menu, banner), std::vector<std::string>{}) << panel;
        }
        // The garage keeps its title and balance at the top: the banner goes.
        g.menu().EnableMenu(g.menu().selectVehicleMenu.get());
        g.menu().ShowroomMenu();
        g.w.step(2);
        EXPECT_EQ(banner_rect(g).h, 0);
        g.start("TestHighway");
        g.w.step(2);
        EXPECT_EQ(banner_rect(g).h, 0) << "hidden over the run";
        // The run's end brings it back, clear of the end panel and its line.
        g.run()->totalEnergy = 0.001f;
        g.w.step_seconds(3.5);
        ASSERT_TRUE(g.shown("Canvas/GameOver"));
        const UiRect again = banner_rect(g);
        EXPECT_GT(again.h, 0);
        EXPECT_EQ(covered(g.w.object("InGameUI"), again), std::vector<std::string>{});
    }
}

// During the arena's intro the run's display is down and the banner shows: the contestants'
// board stays clear of it.
TEST(Screens, TheBannerCoversNothingOfTheArenaIntro) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Game g(true);
        g.w.prefs().set_int("OwnedModeIndex2", 1);
        g.w.host().ui().set_screen_size(w, h);
        g.start("Arena");
        g.w.step(5);
        ASSERT_TRUE(g.ui().Vehicle_List_Arena->active_self());
        const UiRect banner = banner_rect(g);
        ASSERT_GT(banner.h, 0);
        EXPECT_EQ(covered(g.w.object("InGameUI"), banner), std::vector<std::string>{});
    }
}

// ---- covers that hold game time

TEST(Screens, TheStartUpPromotionHoldsGameTimeUntilItIsClosed) {
    Game g(false, true);
    Time& time = g.e().time();
    g.w.step_seconds(2.1);
    GameObject& carousel = g.w.object("FullSizePromo/FullScreenCarousel");
    ASSERT_TRUE(carousel.active_self());
    EXPECT_TRUE(time.held());
    const double at = time.time();
    // Its close button shows after two real seconds, though no game time passes.
    g.w.step_seconds(2.1);
    EXPECT_EQ(time.time(), at);
    ASSERT_TRUE(g.w.click("FullSizePromo/FullScreenCarousel/CloseBtn"));
    g.w.step();
    EXPECT_FALSE(time.held());
    EXPECT_FLOAT_EQ(time.time_scale(), 1);
    g.w.step_seconds(1);
    EXPECT_NEAR(time.time() - at, 1.0, 0.05);
}

TEST(Screens, AnInterstitialAtTheStartOfARunHoldsTheCoverUntilClosed) {
    Game g(true);
    g.w.step_seconds(1.6);
    LocalAds* ads = dynamic_cast<LocalAds*>(&ServiceHub::of(g.e())->ads());
    ASSERT_TRUE(ads && ads->is_interstitial_ready());
    g.menu().SelectScene("TestHighway");
    g.menu().StartScene();
    g.w.step(kCoverFrames + 3);
    // The ad came a second into the cover's two and has held them since.
    EXPECT_EQ(ads->showing(), LocalAds::Showing::interstitial);
    EXPECT_EQ(g.e().active_scene_name(), "MainMenu");
    ads->close();
    g.w.step(kCoverFrames / 2 + 3);
    EXPECT_EQ(g.e().active_scene_name(), "TestHighway");
    ASSERT_TRUE(g.run());
    EXPECT_FALSE(g.run()->gameover);
}

}  // namespace
}  // namespace vw
