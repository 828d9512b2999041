// How a run ends: the coin credit, the best score, the game-over sequence with its end
// panels, and the arena's win sequence.
#include <cmath>
#include <string>

#include "highway/display_total.hpp"
#include "highway/magic_box.hpp"
#include "highway/number_text.hpp"
#include "highway/player_handler.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/image.hpp"
#include "state/profile.hpp"
#include "state/profile_keys.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "ui/soundtracks.hpp"

namespace vw {

namespace {
constexpr double kCreditDelay = 0.25;  // seconds from the end of a run to the coin credit
constexpr double kPanelDelay = 3;      // then to the end panel
constexpr double kWinFreeze = 3.5;     // the vehicle stands while the win camera plays

// The first component of type T on `root` or below it, on active objects only.
template <class T>
T* find_in_children(GameObject& root) {
    if (!root.active_in_hierarchy()) return nullptr;
    if (T* c = root.get_component<T>()) return c;
    for (Transform* child : root.transform().children())
        if (T* c = find_in_children<T>(child->game_object())) return c;
    return nullptr;
}

void play_camera(GameObject& camera, std::string_view state) {
    Animator* animator = camera.get_component<Animator>();
    if (!animator) return;
    animator->set_enabled(true);
    animator->play(state);
}
}  // namespace

void PlayerHandler::GiveCoinsToPlayer() {
    // The totals are not reset: every call adds them again.
    profile::credit_run_coins(engine().prefs(), totalCoins, overSpeedCoins);
}

void PlayerHandler::HighScore(std::string_view activeScene) {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    if (ui)
        if (Text* score = ui->yourscoretext.get())
            show_text(*score, cat("YOUR SCORE :", totalCoins));
    if (activeScene.empty()) return;
    const std::string_view key = profile::high_score_key(activeScene);
    if (key.empty()) return;
    Preferences& prefs = engine().prefs();
    if (profile::record_high_score(prefs, activeScene, totalCoins) && ui)
        show_best_score_badge(*ui, true);
    if (ui)
        if (Text* best = ui->highScorelabel.get()) show_number(*best, prefs.get_int(key));
}

Sequence PlayerHandler::GameOver(bool win) {
    // A run ends once, however many crashes, dead zones or empty batteries follow.
    if (gameover) co_return;
    gameover = true;
    Engine& e = engine();
    // Into storage reserved at the run's start: the frame a run ends in builds nothing.
    end_found_.clear();
    e.find_objects_of_type(end_found_);
    end_sources_.assign(end_found_.begin(), end_found_.end());

    co_await wait(kCreditDelay);
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(e);
    if (ui && ui->gameplayCanvas) ui->gameplayCanvas->set_active(false);
    GiveCoinsToPlayer();
    if (player) e.send_message(*player, "DisableController");
    // Read once, as the credit lands: the panel below follows the mode the run was played in.
    const std::string_view sceneIndex = e.prefs().get_string_view(profile::SceneIndex);
    const bool arena = sceneIndex == "Arena";
    if (highway_mode() || sceneIndex == "Helicopter") HighScore(e.active_scene_name());
    if (introCam) play_camera(*introCam, "Anim_Camera_Arena_Coins");
    // Said at once, while the camera lingers on the scene: the end panel follows under it.
    if (!win && !arena) show_end_reason();

    co_await wait(kPanelDelay);
    if (!win) end_panel(arena);
    // The scene falls silent, except its music.
    for (const Ref<AudioSource>& ref : end_sources_) {
        AudioSource* source = ref.get();
        if (!source || source->game_object().get_component<Soundtracks>()) continue;
        source->set_enabled(false);
    }
}

void PlayerHandler::end_panel(bool arena) {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    if (!ui) return;
    if (arena) {
        if (ui->looseLabel) ui->looseLabel->set_active(true);
    } else if (ui->gameoverCanvas) {
        ui->gameoverCanvas->set_active(true);
    }
    GameObject* panel = ui->gameoverCanvas.get();
    if (!panel) return;
    if (DisplayTotal* total = find_in_children<DisplayTotal>(*panel))
        total->Display(static_cast<int>(std::trunc(overSpeedCoins + totalCoins)));
}

void PlayerHandler::StartGameWin() {
    start_sequence("GameWin", GameWin());
}

Sequence PlayerHandler::GameWin() {
    Engine& e = engine();
    GameObject* box = nullptr;
    for (Component* c : e.components())
        if (c && dynamic_cast<MagicBox*>(c) && c->game_object().active_in_hierarchy()) {
            box = &c->game_object();
            break;
        }
    if (!introCam || !box) {
        e.log().error(
            "PlayerHandler: the win sequence needs an \"Intro Camera\" and a MagicBox in the "
            "scene");
        co_return;
    }
    introCam->set_active(true);
    e.send_message(*box, "AnimateBox");
    if (Rigidbody* body = rigid()) body->is_kinematic = true;
    play_camera(*introCam, "Anim_Camera_Arena_Win");

    co_await wait(kWinFreeze);
    if (Rigidbody* body = rigid()) body->is_kinematic = false;
    // Off and on again resets the vehicle's components for the drive to the box; it also
    // ends this run's display sampler and battery watch, and this sequence after its
    // next wait.
    game_object().set_active(false);
    game_object().set_active(true);
    if (introCam) introCam->set_active(false);
    co_await next_frame();
}

}  // namespace vw
