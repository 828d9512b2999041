// What the run shows and sounds while it is on: the display sampler, the battery watch,
// one-shot sound effects and the floating points labels.
#include <cmath>

#include "highway/number_text.hpp"
#include "highway/player_handler.hpp"
#include "highway/taken_points_label.hpp"
#include "platform/audio/sound_object.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw {

namespace {
constexpr double kDisplaySeconds = 0.14;  // the display samples the run this often
constexpr float kSpeedUnit = 3;           // speed units per m/s
constexpr float kEffectVolume = 0.25f;
// Voices per effect: coins come in rows, each pick-up's jingle over the last.
constexpr int kEffectVoices = 3;
// Near misses and pick-ups a few a second, each label shown for a second.
constexpr std::size_t kLabelPool = 6;

SoundObject effect() {
    return {.volume = kEffectVolume, .reuse = true, .max_voices = kEffectVoices};
}
}  // namespace

Sequence PlayerHandler::DelayedDisplay() {
    for (;;) {
        if (gameover) {
            stop_sequences("DelayedDisplay");
            co_return;
        }
        co_await wait(kDisplaySeconds);
        MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
        if (ui)
            if (Slider* bar = ui->totalEnergyBar.get()) bar->set_value(clamp01(totalEnergy / 100));
        const Rigidbody* body = rigid();
        speed = body ? body->velocity().length() * kSpeedUnit : 0;
        if (ui)
            if (Text* readout = ui->speedLabel.get()) show_number(*readout, std::lround(speed));
        show_over_speed_bar();
    }
}

void PlayerHandler::show_over_speed_bar() {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    Animator* bar = ui ? ui->overSpeedBar.get() : nullptr;
    if (!bar) return;
    if (speed > kFastSpeed) {
        if (Text* label = bar->game_object().get_component_in_children<Text>())
            show_number(*label, std::lround(overSpeedCoins));
        if (bar->is_active_and_enabled()) bar->set_bool("BarEnabled", true);
        return;
    }
    // The first sample at or below the threshold banks the streak; the next frame's step
    // clears it, so each streak is banked once.
    if (!gameover) totalCoins += static_cast<int>(std::trunc(overSpeedCoins));
    if (bar->is_active_and_enabled()) bar->set_bool("BarEnabled", false);
}

void PlayerHandler::reset_display() {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    if (!ui) return;
    if (Animator* bar = ui->overSpeedBar.get()) {
        if (Text* label = bar->game_object().get_component_in_children<Text>(true))
            show_number(*label, 0);
        bar->set_bool("BarEnabled", false);
    }
    show_best_score_badge(*ui, false);
    if (Text* readout = ui->speedLabel.get()) show_number(*readout, 0);
    if (Text* reason = ui->gameOverReason.get()) reason->game_object().set_active(false);
}

void PlayerHandler::show_end_reason() {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    Text* line = ui ? ui->gameOverReason.get() : nullptr;
    if (!line) return;
    std::string_view why;
    switch (endReason) {
        case EndReason::crashed:
            why = "CRASHED";
            break;
        case EndReason::battery_empty:
            why = "BATTERY EMPTY";
            break;
        case EndReason::out_of_bounds:
            why = "OFF THE MAP";
            break;
        case EndReason::none:
            return;
    }
    show_text(*line, why);
    line->game_object().set_active(true);
}

void show_best_score_badge(MenuHandlerGameplay& ui, bool on) {
    Image* badge = ui.BestScoreImg.get();
    if (!badge) return;
    // The picture and its object: the badge's caption sits on the object with it.
    badge->set_enabled(on);
    badge->game_object().set_active(on);
}

Sequence PlayerHandler::CheckBattery() {
    for (;;) {
        if (totalEnergy < kLowEnergy) {
            engine().send_message(game_object(), "EnableLowBattery", false);
            if (MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine()))
                SoundEffects(ui->lowBatterySFX);
            // Another watch may be running (one is started per battery collected): the
            // warning is given once per fall below the mark.
            stop_sequences("CheckBattery");
            co_return;
        }
        co_await next_frame();
    }
}

void PlayerHandler::SoundEffects(const Asset& sfxClip) {
    // Named after the clip, so that a still playing low-battery warning can be found.
    // Reused: a run hears these hundreds of times.
    create_sound_object(game_object(), sfxClip, effect());
}

// Ready before the run starts, so that the run's first pick-up, warning or near miss builds
// nothing.
void PlayerHandler::prepare_effects() {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    if (!ui) return;
    for (const Asset* clip : {&ui->coinsSFX, &ui->batterySFX, &ui->lowBatterySFX})
        if (*clip) prepare_sound_object(game_object(), *clip, effect(), kEffectVoices);
    prepare_points_labels(ui->gameplayCanvas.get());
}

void PlayerHandler::prepare_points_labels(GameObject* canvas) {
    if (!canvas || !takenPointsLabel) return;
    // The display outlives the run: labels a run before this one left hidden are taken
    // over, so that restarts do not pile them up.
    for (Transform* child : canvas->transform().children()) {
        GameObject& o = child->game_object();
        if (spare_labels_.size() >= kLabelPool) break;
        if (!o.active_self() && !o.destroyed() && o.get_component<::vw::TakenPointsLabel>())
            spare_labels_.emplace_back(&o);
    }
    while (spare_labels_.size() < kLabelPool) {
        GameObject* label = engine().instantiate(takenPointsLabel);
        if (!label) return;
        label->transform().set_parent(&canvas->transform(), false);
        label->set_active(false);
        spare_labels_.emplace_back(label);
    }
}

void PlayerHandler::TakenPointsLabel(int points) {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    spawn_points_label(ui ? ui->gameplayCanvas.get() : nullptr, points);
}

void PlayerHandler::spawn_points_label(GameObject* at, int points) {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    GameObject* parent = ui ? ui->gameplayCanvas.get() : nullptr;
    if (!at || !parent || !takenPointsLabel) {
        engine().log().error(
            "PlayerHandler: a points label needs the driving display and the \"Taken Points\" "
            "template");
        return;
    }
    // A label that has run its course hides itself; the next one wakes it rather than
    // building the template again (near misses come a few a second).
    GameObject* label = nullptr;
    for (Ref<GameObject>& spare : spare_labels_)
        if (spare && !spare->active_self() && spare->transform().parent() == &parent->transform()) {
            label = spare.get();
            break;
        }
    if (label) {
        label->transform().set_position(at->transform().position());
        label->transform().set_rotation(Quat::identity());
        label->set_active(true);
    } else {
        label =
            engine().instantiate(takenPointsLabel, at->transform().position(), Quat::identity());
        if (!label) return;
        label->transform().set_parent(&parent->transform(), true);
        std::erase_if(spare_labels_, [](const Ref<GameObject>& r) { return !r; });
        spare_labels_.emplace_back(label);
    }
    if (Text* text = label->get_component_in_children<Text>()) show_number(*text, points);
}

}  // namespace vw
