// Leaving a run: restart the scene or go back to the main menu, each behind the loading
// cover, with the run's coins credited first.
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/text.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "ui/menu_targets.hpp"
#include "ui/scene_flow.hpp"

namespace vw {

namespace {
// The ad manager lives on the start-up scene's "AdsManager", kept across loads; a build or
// a test without it leaves without an ad.
void show_interstitial(Engine& e) {
    if (GameObject* ads = e.find("AdsManager")) e.send_message(*ads, "ShowInterstitial", false);
}
}  // namespace

bool MenuHandlerGameplay::credit_run() {
    Engine& e = engine();
    GameObject* player = e.find_with_tag("Player");
    PlayerRun* run = player ? player->get_component<PlayerRun>() : nullptr;
    if (!run) {
        e.log().info("MenuHandlerGameplay: no player's vehicle with a run; nothing to leave");
        return false;
    }
    // A run that has ended has been credited by its own game-over sequence (or is about to
    // be, a quarter second after the end, well within the cover's two seconds); crediting
    // it again here would pay the same coins twice.
    if (run->run_over()) return true;
    // The run goes on behind the cover for two seconds: ended here, a crash in that time
    // neither scores nor pays the run a second time.
    run->credit_and_end();
    return true;
}

void MenuHandlerGameplay::RestartScene() {
    // Before the sequence: a paused run would otherwise never see its 2 seconds pass.
    engine().time().set_time_scale(1);
    if (!credit_run()) return;
    start_sequence("Restart", Restart());
    show_interstitial(engine());
}

void MenuHandlerGameplay::MainMenu() {
    engine().time().set_time_scale(1);
    if (!credit_run()) return;
    start_sequence("LoadingMenu", LoadingMenu());
    show_interstitial(engine());
}

Sequence MenuHandlerGameplay::LoadingMenu() {
    set_loading_cover(engine(), true);
    co_await wait(kCoverSeconds);
    load_next(std::string(kMainMenuScene));
}

Sequence MenuHandlerGameplay::Restart() {
    set_loading_cover(engine(), true);
    co_await wait(kCoverSeconds);
    // The scene active now, by name: the same map, with the vehicle and scene choice that
    // stay in the profile.
    load_next(engine().active_scene_name());
}

void MenuHandlerGameplay::load_next(const std::string& scene) {
    if (!load_behind_cover(engine(), scene)) return;
    PanelActivation();
}

void MenuHandlerGameplay::PanelActivation() {
    // Everything a mode shows goes, the arena's board included: the next scene may be the
    // menu or another mode, and shows what it needs itself.
    GameObject* reason = gameOverReason ? &gameOverReason->game_object() : nullptr;
    for (GameObject* panel :
         {gameoverCanvas.get(), optionsMenu.get(), gameplayCanvas.get(), SkipIntroCanvas.get(),
          winLabel.get(), looseLabel.get(), Vehicle_List_Arena.get(), reason})
        if (panel) panel->set_active(false);
    // Left from the pause panel: the next scene starts unpaused, so the flag and the sounds
    // of this interface that the pause silenced go back with the panel.
    if (optionsMenuOn) {
        optionsMenuOn = false;
        for (const Ref<AudioSource>& source : paused_sources_)
            if (AudioSource* s = source.get()) s->set_enabled(true);
        paused_sources_.clear();
    }
}

}  // namespace vw
