// The in-game menu on the game's own interface: pause and resume, the sound switch, the
// vehicle reset, leaving a run that has ended, the layout per mode and the skip button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "highway/player_handler.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "support/test_world.hpp"
#include "ui/button_skip.hpp"
#include "ui/gui_controller.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw {
namespace {

using test::TestWorld;

// The interface the game ships, with a couple of sounds and, when asked, a run.
std::string scene(const std::string& extra = "") {
    return R"({"objects": [ {"template": "UI/InGameUI"},
      {"name": "Engine", "components": [{"type": "AudioSource", "clip": {"asset": "audio/engine_loop"},
                                          "loop": true}]},
      {"name": "Horn", "components": [{"type": "AudioSource", "play_on_awake": false}]})" +
           extra + "]}";
}

MenuHandlerGameplay& menu(TestWorld& w) {
    return w.component<MenuHandlerGameplay>("InGameUI/Canvas");
}

TEST(InGameMenu, PauseFreezesTheRunAndSilencesItsSoundsAndResumeGivesThemBack) {
    TestWorld w;
    ASSERT_TRUE(w.load(scene()));
    w.step();
    MenuHandlerGameplay& m = menu(w);
    AudioSource& engine_sound = w.component<AudioSource>("Engine");
    ASSERT_TRUE(engine_sound.is_playing());

    m.gameplayCanvas->set_active(true);  // as a play scene's layout shows it
    ASSERT_TRUE(w.click("InGameUI/Canvas/Gameplay/Pause"));
    EXPECT_TRUE(m.optionsMenuOn);
    EXPECT_FLOAT_EQ(w.engine().time().time_scale(), 0);
    EXPECT_TRUE(m.optionsMenu->active_in_hierarchy());
    EXPECT_FALSE(engine_sound.enabled());
    EXPECT_FALSE(engine_sound.is_playing());
    EXPECT_FALSE(w.component<AudioSource>("Horn").enabled());
    const double paused_at = w.engine().time().time();
    w.step(10);
    EXPECT_EQ(w.engine().time().time(), paused_at);

    ASSERT_TRUE(w.click("InGameUI/Canvas/OptionsMenu/Resume"));
    EXPECT_FALSE(m.optionsMenuOn);
    EXPECT_FLOAT_EQ(w.engine().time().time_scale(), 1);
    EXPECT_FALSE(m.optionsMenu->active_self());
    EXPECT_TRUE(engine_sound.enabled());
    EXPECT_TRUE(engine_sound.is_playing());  // a looping engine starts again on enable
    EXPECT_TRUE(w.component<AudioSource>("Horn").enabled());
}

TEST(InGameMenu, TheSoundSwitchFlipsTheStoredVolumeTheListenerAndThePicture) {
    struct Row {
        const char* stored;  // PlayerVolume before, "" for absent (reads as 0: off)
        int after;
        bool on;
    };
    for (Row r : {Row{"", 1, true}, Row{"1", 0, false}, Row{"0", 1, true}, Row{"7", 0, false}}) {
        SCOPED_TRACE(r.stored);
        TestWorld w;
        if (*r.stored) w.prefs().set_int("PlayerVolume", std::stoi(r.stored));
        ASSERT_TRUE(w.load(scene()));
        w.step();
        MenuHandlerGameplay& m = menu(w);
        m.soundsONSprite = Asset{"textures/sound_on"};
        m.soundsOFFSprite = Asset{"textures/sound_off"};
        m.OptionsMenu();  // the sound button sits on the pause panel
        ASSERT_TRUE(w.click("InGameUI/Canvas/OptionsMenu/Sound"));
        EXPECT_EQ(w.prefs().get_int("PlayerVolume"), r.after);
        EXPECT_FLOAT_EQ(AudioListener::volume(w.engine()), r.on ? 1 : 0);
        EXPECT_EQ(m.soundsOn, r.on);
        EXPECT_EQ(m.soundSprite->sprite, r.on ? m.soundsONSprite : m.soundsOFFSprite);
    }
}

TEST(InGameMenu, StartsWithTheStoredSoundSetting) {
    struct Row {
        const char* stored;
        float volume;
        bool on;
    };
    for (Row r : {Row{"", 1, true}, Row{"1", 1, true}, Row{"0", 0, false}}) {
        SCOPED_TRACE(r.stored);
        TestWorld w;
        if (*r.stored) w.prefs().set_int("PlayerVolume", std::stoi(r.stored));
        w.engine().time().set_time_scale(0);
        ASSERT_TRUE(w.load(scene()));
        w.step();
        EXPECT_FLOAT_EQ(AudioListener::volume(w.engine()), r.volume);
        EXPECT_EQ(menu(w).soundsOn, r.on);
        EXPECT_FLOAT_EQ(w.engine().time().time_scale(), 1);
        EXPECT_FALSE(w.prefs().has_key("PlayerVolume") && !*r.stored);  // read, never seeded
    }
}

// A vehicle on the spawner's mark, driven away: reset puts it back, heading included, at
// the speed it had.
TEST(InGameMenu, ResetPutsTheVehicleOnTheSpawnPointAndKeepsItsSpeed) {
    TestWorld w;
    ASSERT_TRUE(w.load(scene(R"(,
      {"name": "Spawner", "transform": {"position": [2, 1, 30], "rotation": [0, 90, 0]},
       "components": [{"type": "SceneVehicleSpawner", "enabled": false}]},
      {"name": "Car", "tag": "Player", "transform": {"position": [-3, 1, 400]},
       "components": [{"type": "Rigidbody", "use_gravity": false},
                      {"type": "BoxCollider", "size": [2, 1, 4]}]})")));
    w.step();
    Rigidbody& body = w.component<Rigidbody>("Car");
    body.set_velocity({0, 0, 25});
    w.step();
    menu(w).ResetCar();
    w.step();
    GameObject& car = w.object("Car");
    EXPECT_NEAR(car.transform().position().x, 2, 1e-3);
    EXPECT_NEAR(car.transform().position().z, 30, 0.6);  // one frame at 25 m/s after the reset
    EXPECT_NEAR(car.transform().forward().x, 1, 1e-3);
    EXPECT_NEAR(body.velocity().z, 25, 1e-3);
}

// A run is paid once, whichever comes first: its own end, or leaving it from the menu (the
// run goes on for two seconds behind the cover, where it could still crash).
TEST(InGameMenu, ARunIsPaidOnceWhetherItEndsOrIsLeftFirst) {
    for (bool ends_first : {true, false}) {
        SCOPED_TRACE(ends_first ? "ends, then is left" : "is left, then crashes");
        TestWorld w;
        ASSERT_TRUE(w.load(scene(R"(,
          {"name": "Car", "tag": "Player", "components": [{"type": "PlayerHandler"}]})")));
        w.step();
        PlayerHandler& run = w.component<PlayerHandler>("Car");
        w.prefs().set_int("PlayerCoins", 100);
        run.totalCoins = 40;
        if (ends_first) {
            run.start_sequence("GameOver", run.GameOver(false));
            w.step_seconds(0.5);
            EXPECT_EQ(w.prefs().get_int("PlayerCoins"), 140);
            menu(w).MainMenu();
        } else {
            menu(w).MainMenu();
            EXPECT_EQ(w.prefs().get_int("PlayerCoins"), 140);
            run.start_sequence("GameOver", run.GameOver(false));
        }
        EXPECT_TRUE(menu(w).is_running("LoadingMenu"));
        w.step_seconds(1.5);
        EXPECT_EQ(w.prefs().get_int("PlayerCoins"), 140);
    }
}

TEST(GUIController, SwitchGUIShowsEachModesPanelsAndLeavesOtherWordsAlone) {
    struct Row {
        const char* mode;
        // gameplay, controls, coins, energy, arena list, skip intro; -1 unchanged
        int panels[6];
    };
    const Row rows[] = {
        {"Highway", {1, 1, 1, 1, 0, 0}},       {"FreeRide", {1, 1, 1, 1, 0, 0}},
        {"Heli", {1, 0, 1, 1, 0, 0}},          {"Arena", {0, 0, 0, 0, 1, 1}},
        {"Menu", {-1, -1, -1, -1, -1, -1}},    {"", {-1, -1, -1, -1, -1, -1}},
        {"highway", {-1, -1, -1, -1, -1, -1}}, {"Town_Highway", {-1, -1, -1, -1, -1, -1}},
    };
    // A start where every panel differs from its neighbour, so that "unchanged" shows.
    const bool start[6] = {true, false, true, false, true, false};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        TestWorld w;
        ASSERT_TRUE(w.load(R"({"objects": [{"template": "UI/InGameUI"},
            {"name": "Skip", "components": [{"type": "Button"}, {"type": "ButtonSkip"}]}]})"));
        MenuHandlerGameplay& m = menu(w);
        m.SkipIntroCanvas = Ref<GameObject>(&w.object("Skip"));
        GameObject* panels[6] = {m.gameplayCanvas.get(),     m.Other_Control.get(),
                                 m.Coins_Bar.get(),          m.Enery_Bar.get(),
                                 m.Vehicle_List_Arena.get(), m.SkipIntroCanvas.get()};
        for (int i = 0; i < 6; ++i) panels[i]->set_active(start[i]);
        GUI_Controller::Instance(w.engine())->SwitchGUI(r.mode);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(panels[i]->active_self(), r.panels[i] < 0 ? start[i] : r.panels[i] == 1)
                << "panel " << i;
    }
}

TEST(GUIController, AnArenaLayoutWithoutASkipPanelStillSwitches) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"template": "UI/InGameUI"}]})"));
    MenuHandlerGameplay& m = menu(w);
    m.SkipIntroCanvas = {};  // the panel may be unset
    GUI_Controller::Instance(w.engine())->SwitchGUI("Arena");
    EXPECT_TRUE(m.Vehicle_List_Arena->active_self());
    EXPECT_FALSE(m.gameplayCanvas->active_self());
    EXPECT_TRUE(w.logged_errors().empty());
}

TEST(ButtonSkip, HidesItsOwnButtonWhenPressed) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Skip", "components": [{"type": "Button",
        "on_click": [{"target": {"ref": "Skip"}, "calls": "ButtonSkip.OnClick"}]},
        {"type": "ButtonSkip"}]}]})"));
    ASSERT_TRUE(w.click("Skip"));
    EXPECT_EQ(w.find("Skip"), nullptr);
    EXPECT_FALSE(w.click("Skip"));
}

}  // namespace
}  // namespace vw
