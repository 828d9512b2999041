// Pause and resume, the options panel and the sound switch of the in-game menu.
#include <vector>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "state/profile.hpp"
#include "state/profile_keys.hpp"
#include "ui/back_key.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "ui/menu_targets.hpp"
#include "ui/soundtracks.hpp"

namespace vw {

namespace {
// The music playlist keeps playing through a pause.
bool is_music(const AudioSource& source) {
    // Decided by the object, not the source: an AudioSource counts as music when its game object
    // also carries Soundtracks.
    return source.game_object().get_component<Soundtracks>() != nullptr;
}
}  // namespace

void MenuHandlerGameplay::start() {
    // Runs once per launch: the interface is created once and kept.
    Engine& e = engine();
    e.time().set_time_scale(1);
    Preferences& prefs = e.prefs();
    if (prefs.has_key(profile::PlayerVolume)) {
        if (prefs.get_int(profile::PlayerVolume) == 0) {
            AudioListener::set_volume(e, 0);
            show_sound_state(false);
            // Has to return here: the assignment at the end would turn soundsOn back on for a
            // muted profile.
            return;
        }
        AudioListener::set_volume(e, 1);
        show_sound_state(true);
    }
    // Reached with a stored volume other than 0, or with none stored; in the second case the
    // listener and the picture stay as they were.
    soundsOn = true;
}

void MenuHandlerGameplay::show_sound_state(bool on) {
    soundsOn = on;
    if (Image* picture = soundSprite.get()) picture->sprite = on ? soundsONSprite : soundsOFFSprite;
}

// One operation for both directions, chosen by optionsMenuOn. Clock, panel, flag and sources must
// change together: PanelActivation gives the silenced sources back only while the flag is set.
void MenuHandlerGameplay::OptionsMenu() {
    if (optionsMenuOn) {
        EnableMenu(nullptr);
        engine().time().set_time_scale(1);
        if (GameObject* panel = optionsMenu.get()) panel->set_active(false);
        optionsMenuOn = false;
        set_sources_paused(false);
    } else {
        EnableMenu(optionsMenu.get());
        engine().time().set_time_scale(0);
        optionsMenuOn = true;
        set_sources_paused(true);
    }
}

bool MenuHandlerGameplay::run_in_play() {
    GameObject* player = engine().find_with_tag("Player");
    const PlayerRun* run = player ? player->get_component<PlayerRun>() : nullptr;
    // The panel is part of the test because a pause without it would stop the clock with nothing
    // on screen to resume from.
    return run && !run->run_over() && optionsMenu;
}

void MenuHandlerGameplay::update() {
    // Menus and the garage take the same key for their own way back.
    if (engine().input().get_key_down("Escape") && run_in_play() && back_key_for_menus(engine()))
        OptionsMenu();
}

void MenuHandlerGameplay::on_application_pause(bool paused) {
    // OptionsMenu toggles, so without the flag test losing focus during a pause would resume the
    // run.
    if (paused && !optionsMenuOn && run_in_play()) OptionsMenu();
}

void MenuHandlerGameplay::set_sources_paused(bool paused) {
    std::vector<AudioSource*> sources;
    engine().find_objects_of_type(sources);
    // Starts a fresh list for this pause, which PanelActivation reads if the player leaves without
    // resuming.
    if (paused) paused_sources_.clear();
    for (AudioSource* source : sources) {
        if (is_music(*source)) continue;
        source->set_enabled(!paused);
        if (paused) paused_sources_.emplace_back(source);
    }
    if (!paused) paused_sources_.clear();
}

// Hiding comes first because OptionsMenu passes the options panel itself; in the other order a
// pause would end up with no panel.
void MenuHandlerGameplay::EnableMenu(GameObject* activeMenu) {
    if (GameObject* panel = optionsMenu.get()) panel->set_active(false);
    if (activeMenu) activeMenu->set_active(true);
}

void MenuHandlerGameplay::EnableSound() {
    show_sound_state(profile::toggle_sound(engine()));
}

}  // namespace vw
