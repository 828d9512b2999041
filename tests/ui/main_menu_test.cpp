// The main menu as the game ships it: first-launch values, one panel at a time, the back
// key, the options and graphics toggles, the sound switch it shares with the in-game menu,
// the coin labels, the choices it stores and the ad manager it asks for videos.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_listener.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/services/local_leaderboard.hpp"
#include "platform/services/local_social.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "ui/menu_handler_main_menu.hpp"

namespace vw {

// Stands in for the ad manager: counts what the menu asks of it.
class CountingAds : public Component {
  public:
    int interstitials = 0;
    int videos = 0;
    void ShowInterstitial() { ++interstitials; }
    void ShowRewardedVideo() { ++videos; }
};
VW_COMPONENT(CountingAds) {
    t.op("ShowInterstitial", &CountingAds::ShowInterstitial);
    t.op("ShowRewardedVideo", &CountingAds::ShowRewardedVideo);
}

namespace {

using test::TestWorld;

struct Menu {
    TestWorld w;
    MenuHandlerMainMenu* m = nullptr;

    // From the start-up scene, as the game starts; `before` runs on the profile first.
    template <class Prep>
    explicit Menu(Prep before) {
        before(w.prefs());
        enter();
    }
    Menu() : Menu([](Preferences&) {}) {}

    void enter() {
        EXPECT_TRUE(w.load_scene("Startup"));
        w.step(3);
        EXPECT_EQ(w.engine().active_scene_name(), "MainMenu");
        m = MenuHandlerMainMenu::Instance(w.engine());
        ASSERT_NE(m, nullptr);
    }
    bool on(const Ref<GameObject>& o) { return o && o->active_self(); }
    std::vector<Ref<GameObject>*> panels() {
        return {&m->MainMenuPanel,      &m->optionsMenu,       &m->graphicsMenu,
                &m->GameModesPanel,     &m->selectVehicleMenu, &m->FreeRideStagesPanel,
                &m->HighwayStagesPanel, &m->getCoinsMenu};
    }
    // The one panel among the eight that is shown, or null when none or several are.
    GameObject* shown_panel() {
        GameObject* only = nullptr;
        for (Ref<GameObject>* p : panels())
            if (on(*p)) {
                if (only) return nullptr;
                only = p->get();
            }
        return only;
    }
};

TEST(MainMenu, FirstStartSeedsTheProfileAndFillsTheLabels) {
    Menu f;
    EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 0);
    EXPECT_EQ(f.w.prefs().get_int("PlayerVolume"), 1);
    EXPECT_TRUE(f.m->soundsOn);
    EXPECT_EQ(f.m->coinsLabel->text, "0");
    EXPECT_EQ(f.m->CoinsLabeGarage->text, "0");
    for (Ref<Text>* best :
         {&f.m->TownHiscoe, &f.m->VillageHiscore, &f.m->DesertHiscore, &f.m->JungleHiscore})
        EXPECT_EQ((*best)->text, "0");
    EXPECT_EQ(f.shown_panel(), f.m->MainMenuPanel.get());
    // The scene's own start state of the two bar buttons.
    EXPECT_TRUE(f.on(f.m->PlayBtn));
    EXPECT_FALSE(f.on(f.m->CoinsBar));
    EXPECT_TRUE(f.w.logged_errors().empty()) << f.w.logged_errors().front();
}

TEST(MainMenu, EachGameInTheProcessReportsItsMenuTurningInteractiveOnce) {
    for (int game = 0; game < 2; ++game) {
        TestWorld w;
        int reports = 0;
        w.log().set_sink([&](LogLevel, std::string_view line) {
            if (line.rfind("main menu interactive ", 0) == 0) ++reports;
        });
        ASSERT_TRUE(w.load_scene("Startup"));
        w.step(3);
        ASSERT_EQ(w.engine().active_scene_name(), "MainMenu");
        // Coming back to the menu later in the same game is no start-up figure.
        ASSERT_TRUE(w.load_scene("MainMenu"));
        w.step(3);
        EXPECT_EQ(reports, 1) << "game " << game;
    }
}

TEST(MainMenu, StoredScoresAndBalanceShowAndTheLabelsFollowTheBalance) {
    Menu f([](Preferences& p) {
        p.set_int("PlayerCoins", 2500);
        p.set_int("TownHighScoe", 1858);
        p.set_int("JungleHighScoe", 42);
    });
    EXPECT_EQ(f.m->coinsLabel->text, "2500");
    EXPECT_EQ(f.m->TownHiscoe->text, "1858");
    EXPECT_EQ(f.m->VillageHiscore->text, "0");
    EXPECT_EQ(f.m->JungleHiscore->text, "42");
    f.m->EarnVirtualItem(false);
    f.w.step();
    EXPECT_EQ(f.m->coinsLabel->text, "2500");
    f.m->EarnVirtualItem(true);
    f.w.step();
    EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 4000);
    EXPECT_EQ(f.m->coinsLabel->text, "4000");
    EXPECT_EQ(f.m->CoinsLabeGarage->text, "4000");
}

TEST(MainMenu, EnableMenuShowsExactlyOnePanelAndSetsTheBarToMatch) {
    Menu f;
    for (Ref<GameObject>* panel : f.panels()) {
        SCOPED_TRACE((*panel)->path());
        f.m->OptionsMenu();  // something else open first
        f.m->EnableMenu(panel->get());
        EXPECT_EQ(f.shown_panel(), panel->get());
        const bool main = panel == &f.m->MainMenuPanel;
        const bool garage = panel == &f.m->selectVehicleMenu;
        EXPECT_EQ(f.on(f.m->PlayBtn), main);
        EXPECT_EQ(f.on(f.m->CoinsBar), !main);
        EXPECT_EQ(f.on(f.m->Bar), !garage);
        EXPECT_EQ(f.on(f.m->Background), !garage);
        EXPECT_FALSE(f.on(f.m->ShopBtn));
        for (Ref<GameObject>* b : {&f.m->playGamesBtn, &f.m->LBBtn, &f.m->AchvBtn, &f.m->BackBtn})
            EXPECT_TRUE(f.on(*b));
        EXPECT_FALSE(f.on(f.m->showroom));  // only the showroom switch moves it
    }
}

TEST(MainMenu, BackRetracesTheWayForward) {
    struct Row {
        const char* from;
        const char* scene;
        const char* to;  // "exit" for the quit confirmation, "" when nothing changes
        bool toggles_showroom;
    };
    const Row rows[] = {
        {"main", "", "exit", false},
        {"modes", "", "main", false},
        {"highway", "Town_Highway", "modes", false},
        {"freeride", "Town_FreeRide", "modes", false},
        {"garage", "Arena", "modes", true},
        {"garage", "Helicopter", "modes", true},
        {"garage", "Village_FreeRide", "freeride", true},
        {"garage", "Jungle_Highway", "highway", true},
        {"garage", "", "", false},
        {"garage", "Nowhere", "", false},
        {"coins", "", "main", false},  // as its CLOSE does
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from) + " / " + row.scene);
        Menu f;
        auto panel = [&](std::string_view n) -> GameObject* {
            if (n == "main") return f.m->MainMenuPanel.get();
            if (n == "modes") return f.m->GameModesPanel.get();
            if (n == "highway") return f.m->HighwayStagesPanel.get();
            if (n == "freeride") return f.m->FreeRideStagesPanel.get();
            if (n == "garage") return f.m->selectVehicleMenu.get();
            return f.m->getCoinsMenu.get();
        };
        f.w.prefs().set_string("SceneIndex", row.scene);
        f.m->EnableMenu(panel(row.from));
        f.m->ShowroomMenu();  // open, as the way into the garage leaves it
        // The device's back key, as a player presses it.
        f.w.input().tap_key("Escape");
        f.w.step();
        const std::string to = row.to;
        if (to == "exit")
            EXPECT_TRUE(f.on(f.m->ExitPanel));
        else
            EXPECT_FALSE(f.on(f.m->ExitPanel));
        EXPECT_EQ(f.shown_panel(), to.empty() || to == "exit" ? panel(row.from) : panel(to));
        EXPECT_EQ(f.m->showroomMenuOn, !row.toggles_showroom);
        EXPECT_EQ(f.on(f.m->showroom), f.m->showroomMenuOn);
    }
}

// What lies over the panels goes first: the quit question, the settings panels. The gamepad's
// B is the same back key.
TEST(MainMenu, BackClosesTheQuitQuestionAndTheSettingsPanelsFirst) {
    Menu f;
    auto back = [&](bool pad) {
        if (pad) {
            f.w.input().set_gamepad_button("b", true);
            f.w.step();
            f.w.input().set_gamepad_button("b", false);
        } else {
            f.w.input().tap_key("Escape");
        }
        f.w.step();
    };
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "gamepad B" : "Escape");
        back(pad);
        EXPECT_TRUE(f.on(f.m->ExitPanel));
        back(pad);
        EXPECT_FALSE(f.on(f.m->ExitPanel));
        f.m->OptionsMenu();
        back(pad);
        EXPECT_FALSE(f.on(f.m->optionsMenu));
        f.m->GraphicsMenu();
        back(pad);
        EXPECT_FALSE(f.on(f.m->graphicsMenu));
        EXPECT_FALSE(f.on(f.m->ExitPanel));
        EXPECT_EQ(f.shown_panel(), f.m->MainMenuPanel.get());
    }
    EXPECT_FALSE(f.w.engine().quit_requested());
}

// The full-screen promotion that opens over the menu after start-up closes on the back key,
// and the menu under it does not move.
TEST(MainMenu, BackClosesThePromotionOverTheMenuAndNothingUnderIt) {
    Menu f;
    f.w.step_seconds(2.5);
    GameObject* promotion = f.w.find("FullSizePromo/FullScreenCarousel");
    ASSERT_TRUE(promotion && promotion->active_in_hierarchy()) << "it opens two seconds in";
    f.w.input().tap_key("Escape");
    f.w.step();
    EXPECT_FALSE(promotion->active_in_hierarchy());
    EXPECT_FALSE(f.on(f.m->ExitPanel));
    f.w.input().tap_key("Escape");
    f.w.step();
    EXPECT_TRUE(f.on(f.m->ExitPanel)) << "the next press is the menu's";
}

TEST(MainMenu, OptionsAndGraphicsMenusAreNeverOpenTogether) {
    Menu f;
    // Each step: the call, then whether options and graphics are open.
    const struct {
        bool graphics;
        bool options_open, graphics_open;
    } steps[] = {{false, true, false},  {true, false, true}, {false, true, false},
                 {false, false, false}, {true, false, true}, {true, false, false}};
    for (const auto& s : steps) {
        s.graphics ? f.m->GraphicsMenu() : f.m->OptionsMenu();
        EXPECT_EQ(f.on(f.m->optionsMenu), s.options_open);
        EXPECT_EQ(f.m->optionsMenuOn, s.options_open);
        EXPECT_EQ(f.on(f.m->graphicsMenu), s.graphics_open);
        EXPECT_EQ(f.m->graphicsMenuOn, s.graphics_open);
    }
    // Opened and then hidden by a panel change, one press opens it again.
    f.m->OptionsMenu();
    f.m->EnableMenu(f.m->GameModesPanel.get());
    f.m->OptionsMenu();
    EXPECT_TRUE(f.on(f.m->optionsMenu));
}

TEST(MainMenu, TheSoundSwitchIsTheOneTheInGameMenuUses) {
    Menu f;
    Engine& e = f.w.engine();
    ASSERT_TRUE(f.w.click("Menu/Bar/Sound"));
    EXPECT_EQ(f.w.prefs().get_int("PlayerVolume"), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(e), 0);
    EXPECT_FALSE(f.m->soundsOn);
    EXPECT_EQ(f.m->soundSprite->sprite, f.m->soundsOFFSprite);

    // Switched back on inside a run's menu, the main menu's next visit shows it on.
    MenuHandlerGameplay* in_game = MenuHandlerGameplay::Instance(e);
    ASSERT_NE(in_game, nullptr);
    in_game->EnableSound();
    EXPECT_EQ(f.w.prefs().get_int("PlayerVolume"), 1);
    ASSERT_TRUE(e.load_scene("MainMenu"));
    f.w.step(2);
    f.m = MenuHandlerMainMenu::Instance(e);
    EXPECT_TRUE(f.m->soundsOn);
    EXPECT_EQ(f.m->soundSprite->sprite, f.m->soundsONSprite);
    EXPECT_FLOAT_EQ(AudioListener::volume(e), 1);

    // And off again from the in-game menu: the menu starts silent.
    in_game->EnableSound();
    ASSERT_TRUE(e.load_scene("MainMenu"));
    f.w.step(2);
    f.m = MenuHandlerMainMenu::Instance(e);
    EXPECT_FALSE(f.m->soundsOn);
    EXPECT_EQ(f.m->soundSprite->sprite, f.m->soundsOFFSprite);
    EXPECT_FLOAT_EQ(AudioListener::volume(e), 0);
}

TEST(MainMenu, TheMapButtonsStoreTheChoiceAndOpenTheGarageWithTheShowroom) {
    Menu f;
    ASSERT_TRUE(f.w.click("Menu/PlayBtn"));
    EXPECT_EQ(f.shown_panel(), f.m->GameModesPanel.get());
    ASSERT_TRUE(f.w.click("Menu/GameModesPanel/Mode0"));
    EXPECT_EQ(f.shown_panel(), f.m->HighwayStagesPanel.get());
    ASSERT_TRUE(f.w.click("Menu/HighwayStagesPanel/Desert_Highway"));
    EXPECT_EQ(f.w.prefs().get_string("SceneIndex"), "Desert_Highway");
    EXPECT_EQ(f.shown_panel(), f.m->selectVehicleMenu.get());
    EXPECT_TRUE(f.m->showroomMenuOn);
    EXPECT_TRUE(f.on(f.m->showroom));
    f.m->SelectCar(3);
    EXPECT_EQ(f.w.prefs().get_int("CarIndex"), 3);
    // Back to the map choice closes the showroom.
    ASSERT_TRUE(f.w.click("Menu/BackBtn"));
    EXPECT_EQ(f.shown_panel(), f.m->HighwayStagesPanel.get());
    EXPECT_FALSE(f.on(f.m->showroom));
}

TEST(MainMenu, VideosAndInterstitialsGoToTheAdsManagerWhenThereIsOne) {
    for (bool with_ads : {false, true}) {
        SCOPED_TRACE(with_ads);
        Menu f;
        Engine& e = f.w.engine();
        CountingAds* ads = nullptr;
        if (with_ads) {
            // The start-up scene's own manager makes way for one that counts the calls.
            if (GameObject* real = e.find("AdsManager")) e.destroy(*real);
            GameObject& holder = e.create_object("AdsManager");
            e.dont_destroy_on_load(holder);
            ads = &holder.add_component<CountingAds>();
        }
        f.w.clear_log();
        f.m->WatchAd();
        f.w.prefs().set_string("SceneIndex", "Town_Highway");
        f.m->StartScene();
        f.m->StartScene();  // a second press while the cover closes starts nothing
        if (ads) {
            EXPECT_EQ(ads->videos, 1);
            EXPECT_EQ(ads->interstitials, 1);
        }
        EXPECT_TRUE(f.w.logged_errors().empty()) << f.w.logged_errors().front();
        EXPECT_EQ(f.m->selectedLevelName, "Town_Highway");
        EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 0);  // the video's coins come from the ads
    }
}

TEST(MainMenu, QuitAsksFirstAndStayCloses) {
    Menu f;
    ASSERT_TRUE(f.w.click("Menu/MainMenuPanel/Quit"));
    EXPECT_TRUE(f.on(f.m->ExitPanel));
    ASSERT_TRUE(f.w.click("Menu/ExitPanel/Dialog/No"));
    EXPECT_FALSE(f.on(f.m->ExitPanel));
    EXPECT_FALSE(f.w.engine().quit_requested());
    f.w.input().tap_key("Escape");
    f.w.step();
    ASSERT_TRUE(f.w.click("Menu/ExitPanel/Dialog/Yes"));
    EXPECT_TRUE(f.w.engine().quit_requested());
}

// Every button of the main menu and its garage that a player can press runs something
// that exists; only a locked button (not interactable) may have nothing to run.
TEST(MainMenu, NoPressableButtonDoesNothing) {
    Menu f;
    std::vector<Button*> buttons;
    f.w.engine().find_objects_of_type<Button>(buttons, true);
    int checked = 0;
    for (Button* b : buttons) {
        const std::string path = b->game_object().path();
        if (!path.starts_with("Menu/") && !path.starts_with("Showroom/")) continue;
        SCOPED_TRACE(path);
        ++checked;
        if (!b->interactable) continue;
        ASSERT_FALSE(b->on_click.empty()) << "a button that does nothing";
        for (const ButtonBinding& bind : b->on_click) {
            ASSERT_TRUE(bind.target) << bind.calls;
            const std::size_t dot = bind.calls.find('.');
            ASSERT_NE(dot, std::string::npos) << bind.calls;
            const TypeInfo* type = registry().find(bind.calls.substr(0, dot));
            ASSERT_TRUE(type) << bind.calls;
            EXPECT_TRUE(bind.target->get_component(*type)) << bind.calls;
            EXPECT_TRUE(type->op(bind.calls.substr(dot + 1))) << bind.calls;
        }
    }
    EXPECT_GT(checked, 60);
}

// Sign-in opens the social panel, the leaderboard and achievements buttons the game
// services' screens, and rate / more games the store pages.
TEST(MainMenu, TheServiceButtonsOpenTheirServices) {
    Menu f([](Preferences& p) {
        p.set_int("TownHighScoe", 1234);
        p.set_int("TotalHighwayPlays", 3);
    });
    ServiceHub* hub = ServiceHub::of(f.w.engine());
    ASSERT_TRUE(hub);
    auto& board = dynamic_cast<LocalLeaderboard&>(hub->leaderboard());

    ASSERT_TRUE(f.w.click("Menu/Bar/Leaderboard"));
    EXPECT_TRUE(board.showing());
    EXPECT_NE(board.text().find("1234"), std::string::npos) << board.text();
    board.hide();
    ASSERT_TRUE(f.w.click("Menu/Bar/Achievements"));
    EXPECT_TRUE(board.showing());
    EXPECT_NE(board.text().find("First highway run    DONE"), std::string::npos) << board.text();
    EXPECT_NE(board.text().find("Highway regular    3 / 25"), std::string::npos) << board.text();
    board.hide();

    ASSERT_TRUE(f.w.click("Menu/Bar/PlayGames"));
    EXPECT_TRUE(f.on(f.m->socialMenu));
    for (const char* b : {"Login", "Logout", "Friends", "Share"})
        EXPECT_TRUE(f.w.find(std::string("Menu/SocialMenu/Frame/SocialPanel/") + b)) << b;
    // Logged in, the friends arrive as a list, one below the other.
    const std::string panel = "Menu/SocialMenu/Frame/SocialPanel/";
    f.w.step_seconds(0.6);  // the social service starts with the panel
    ASSERT_TRUE(f.w.click(panel + "Login"));
    f.w.step_seconds(0.6);
    auto& social = dynamic_cast<LocalSocial&>(hub->social());
    ASSERT_TRUE(social.login_dialog_showing());
    social.answer_login(LocalSocial::LoginAnswer::accept);
    f.w.step_seconds(1);
    ASSERT_TRUE(f.w.click(panel + "Friends"));
    f.w.step_seconds(1);
    const Transform& list = f.w.object(panel + "FriendsList").transform();
    ASSERT_GE(list.child_count(), 2u);
    float above = 1;
    for (std::size_t i = 0; i < list.child_count(); ++i) {
        const float y =
            list.child(i).game_object().get_component<RectLayout>()->anchored_position.y;
        EXPECT_LT(y, above) << "friend " << i << " lies on the one before";
        above = y;
    }
    ASSERT_TRUE(f.w.click("Menu/SocialMenu/Close"));
    EXPECT_FALSE(f.on(f.m->socialMenu));

    ASSERT_TRUE(f.w.click("Menu/MainMenuPanel/LikeButtons/Rate"));
    ASSERT_TRUE(f.w.click("Menu/MainMenuPanel/LikeButtons/More"));
    const auto& links = hub->opened_links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_NE(links[0].find("/store/apps/details?id="), std::string::npos) << links[0];
    EXPECT_NE(links[1].find("/store/apps/developer?id="), std::string::npos) << links[1];
    EXPECT_TRUE(f.w.logged_errors().empty()) << f.w.logged_errors().front();
}

TEST(MainMenu, TheDailyRewardSaysWhatItIsWorthAndWhatItPaid) {
    Menu f([](Preferences& p) { p.set_int("day", 1); });
    const std::string paid = "Menu/MainMenuPanel/DailyReward/Paid";
    f.w.step();
    EXPECT_EQ(f.w.component<Text>(paid).text, "150 COINS TODAY");
    ASSERT_TRUE(f.w.click("Menu/MainMenuPanel/DailyReward"));
    f.w.step();
    EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 150);
    EXPECT_EQ(f.w.component<Text>(paid).text, "+150 COINS PAID");
    EXPECT_EQ(f.m->coinsLabel->text, "150");
}

}  // namespace
}  // namespace vw
