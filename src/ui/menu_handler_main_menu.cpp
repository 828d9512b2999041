/*
 * Sets up the main menu and keeps it current. On start it fills the score labels, restarts the
 * clock and brings the listener and sound button in line with the stored volume. After that, each
 * update redraws the balance if it has changed and passes the back key on to Back. Balance, scores
 * and volume live in the preferences; the labels and soundsOn only mirror them, so a change has to
 * be stored there to last.
 */
#include "ui/menu_handler_main_menu.hpp"

#include <charconv>
#include <chrono>
#include <string_view>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"
#include "platform/core/text.hpp"
#include "platform/input/input.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "state/profile.hpp"
#include "state/profile_keys.hpp"
#include "ui/back_key.hpp"

namespace vw {

namespace {
// Taken while the program's statics are set up, before main(): close enough to the launch
// for the start-up figure the menu reports.
const auto kLaunched = std::chrono::steady_clock::now();
}  // namespace

VW_COMPONENT(MenuHandlerMainMenu) {
    using M = MenuHandlerMainMenu;
    t.field("selectedLevelName", &M::selectedLevelName).state();
    t.field("coinsLabel", &M::coinsLabel);
    t.field("CoinsLabeGarage", &M::CoinsLabeGarage);
    t.field("TownHiscoe", &M::TownHiscoe);
    t.field("VillageHiscore", &M::VillageHiscore);
    t.field("DesertHiscore", &M::DesertHiscore);
    t.field("JungleHiscore", &M::JungleHiscore);
    t.field("backgroundMenu", &M::backgroundMenu);
    t.field("MainMenuPanel", &M::MainMenuPanel);
    t.field("optionsMenu", &M::optionsMenu);
    t.field("graphicsMenu", &M::graphicsMenu);
    t.field("GameModesPanel", &M::GameModesPanel);
    t.field("selectVehicleMenu", &M::selectVehicleMenu);
    t.field("showroom", &M::showroom);
    t.field("FreeRideStagesPanel", &M::FreeRideStagesPanel);
    t.field("HighwayStagesPanel", &M::HighwayStagesPanel);
    t.field("getCoinsMenu", &M::getCoinsMenu);
    t.field("Bar", &M::Bar);
    t.field("ExitPanel", &M::ExitPanel);
    t.field("socialMenu", &M::socialMenu);
    t.field("playGamesBtn", &M::playGamesBtn);
    t.field("LBBtn", &M::LBBtn);
    t.field("AchvBtn", &M::AchvBtn);
    t.field("ShopBtn", &M::ShopBtn);
    t.field("BackBtn", &M::BackBtn);
    t.field("PlayBtn", &M::PlayBtn);
    t.field("CoinsBar", &M::CoinsBar);
    t.field("Background", &M::Background);
    // The menu's own toggles write these flags while it runs. Back reads the options, graphics and
    // social ones to decide what to close first, so a flag that disagrees with its panel would
    // send the back key the wrong way.
    t.field("optionsMenuOn", &M::optionsMenuOn).state();
    t.field("graphicsMenuOn", &M::graphicsMenuOn).state();
    t.field("showroomMenuOn", &M::showroomMenuOn).state();
    t.field("soundsOn", &M::soundsOn).state();
    t.field("socialMenuOn", &M::socialMenuOn).state();
    t.field("soundSprite", &M::soundSprite);
    t.field("soundsONSprite", &M::soundsONSprite);
    t.field("soundsOFFSprite", &M::soundsOFFSprite);
    t.field("musicSource", &M::musicSource);
    t.field("NextSound", &M::NextSound);
    t.op("EnableMenu", &M::EnableMenu);
    t.op("Back", &M::Back);
    t.op("OptionsMenu", &M::OptionsMenu);
    t.op("GraphicsMenu", &M::GraphicsMenu);
    t.op("SocialMenu", &M::SocialMenu);
    t.op("ShowLeaderBoardUI", &M::ShowLeaderBoardUI);
    t.op("ShowAchievementsUI", &M::ShowAchievementsUI);
    t.op("EnableSound", &M::EnableSound);
    t.op("EnableBackground", &M::EnableBackground);
    t.op("DisableBackground", &M::DisableBackground);
    t.op("ShowroomMenu", &M::ShowroomMenu);
    t.op("SelectCar", &M::SelectCar);
    t.op("SelectScene", &M::SelectScene);
    t.op("StartScene", &M::StartScene);
    t.op("WatchAd", &M::WatchAd);
    t.op("EarnVirtualItem", &M::EarnVirtualItem);
    t.op("LowGraphics", &M::LowGraphics);
    t.op("MedGraphics", &M::MedGraphics);
    t.op("HighGraphics", &M::HighGraphics);
    t.op("Exit", &M::Exit);
    t.op("HighWaysHiscore", &M::HighWaysHiscore);
    t.op("DisplayingGUI", &M::DisplayingGUI);
}

MenuHandlerMainMenu* MenuHandlerMainMenu::Instance(Engine& engine) {
    return SceneSingleton<MenuHandlerMainMenu>::get(engine);
}

// Read from the preferences on each call, with no copy kept here. Coins spent elsewhere, as in
// ModeUnlock::Buy, therefore reach the labels the next time DisplayingGUI runs.
int MenuHandlerMainMenu::playerCoins() const {
    return engine().prefs().get_int(profile::PlayerCoins);
}

void MenuHandlerMainMenu::start() {
    Engine& e = engine();
    // The scores are drawn once per start. The per-frame update refreshes only the balance, so a
    // score stored while the menu is open needs another call to show.
    HighWaysHiscore();
    // A run left from the pause panel may have left the clock stopped.
    e.time().set_time_scale(1);
    e.time().set_target_frame_rate(50);
    if (GameObject* panel = MainMenuPanel.get()) panel->set_active(true);
    Preferences& prefs = e.prefs();
    profile::seed_int(prefs, profile::PlayerCoins, 0);
    if (!prefs.has_key(profile::PlayerVolume)) {
        // First launch: sound on, with the listener and the button as the scene made them.
        prefs.set_int(profile::PlayerVolume, 1);
        soundsOn = true;
    } else {
        // Any stored value but 0 means on, and the listener is given 0 or 1, not the stored
        // number: a stored 5 plays at volume 1.
        const bool on = prefs.get_int(profile::PlayerVolume) != 0;
        AudioListener::set_volume(e, on ? 1.0f : 0.0f);
        show_sound_state(on);
    }
}

void MenuHandlerMainMenu::update() {
    // The menu's first frame: drawn at its end, and answering taps from the next one on.
    if (engine().first_time("main menu interactive")) {
        // Both ends of the span come from steady_clock, which never runs backwards, so setting the
        // system time during start-up cannot distort the figure.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - kLaunched);
        engine().log().info(cat("main menu interactive ", ms.count(), " ms after launch"));
    }
    DisplayingGUI();
    if (back_key_for_menus(engine())) Back();
}

void MenuHandlerMainMenu::HighWaysHiscore() {
    const Preferences& prefs = engine().prefs();
    // Pairs each label with the key of its score. An unset label is skipped in the loop and the
    // others are still filled.
    const std::pair<Text*, std::string_view> labels[] = {
        {TownHiscoe.get(), profile::TownHighScoe},
        {VillageHiscore.get(), profile::VillageHighScoe},
        {DesertHiscore.get(), profile::DesertHighScoe},
        {JungleHiscore.get(), profile::JungleHighScoe},
    };
    for (const auto& [label, key] : labels)
        if (label) label->text = std::to_string(prefs.get_int(key));
}

void MenuHandlerMainMenu::DisplayingGUI() {
    Text* label = coinsLabel.get();
    // This label's text doubles as the record of the last balance drawn, so without it there is
    // nothing to compare with and the garage label is not updated either.
    if (!label) return;
    // Compared in place, so an unchanged balance costs no string per frame.
    char digits[16];
    // A 32-bit int takes at most 11 characters, as in -2147483648, so 16 are enough and the error
    // code can go unread. to_chars writes no terminating null, so the length comes from the end
    // pointer: for 1250, end - digits is 4.
    const auto end = std::to_chars(digits, digits + sizeof digits, playerCoins()).ptr;
    const std::string_view now(digits, std::size_t(end - digits));
    if (label->text == now) return;
    // assign copies the characters, which it must: the view points into a local buffer that is
    // gone once the method returns.
    label->text.assign(now);
    if (Text* garage = CoinsLabeGarage.get()) garage->text.assign(now);
}

void MenuHandlerMainMenu::EnableSound() {
    show_sound_state(profile::toggle_sound(engine()));
}

// Sets only the flag and the picture. The listener's volume is separate, which is why start sets
// it just before calling this.
void MenuHandlerMainMenu::show_sound_state(bool on) {
    soundsOn = on;
    if (Image* picture = soundSprite.get()) picture->sprite = on ? soundsONSprite : soundsOFFSprite;
}

// An unset source or sound makes the click silent, not an error, so the panel methods can call
// this first without testing anything.
void MenuHandlerMainMenu::click() {
    if (AudioSource* source = musicSource.get(); source && NextSound)
        source->play_one_shot(NextSound);
}

// The quality levels belong to the graphics settings panel; these buttons only click.
void MenuHandlerMainMenu::LowGraphics() {}
// The three quality operations stay registered by name, so a button bound to one still finds it,
// though the empty body changes no setting.
void MenuHandlerMainMenu::MedGraphics() {}
void MenuHandlerMainMenu::HighGraphics() {}

}  // namespace vw
