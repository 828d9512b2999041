// What the pilot hears and sees of the engine: the four engine sounds follow the throttle and
// fade out when the helicopter is switched off, and the rotors turn, swapping their solid
// meshes for blurred ones at speed.
#include <algorithm>

#include "modes/chopper_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"

namespace vw {

namespace {
constexpr float kFullRpm = 1000;  // degrees a step the rotors spin up towards
constexpr float kTiltLoadDegrees = 25;

void fade(AudioSource* s, float fraction, bool with_pitch) {
    if (!s) return;
    if (with_pitch) s->pitch = lerp(s->pitch, 0, fraction);
    s->volume = lerp(s->volume, 0, fraction);
}

void spin(const Ref<GameObject>& rotor, Vec3 axis, float degrees) {
    if (GameObject* o = rotor.get()) o->transform().rotate(axis * degrees);
}

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->set_active(on);
}
}  // namespace

void ChopperController::sound_step(float dt) {
    if (!canControl) {
        fade(EngineStart.get(), 0.5f * dt, false);
        fade(EngineIdle.get(), 0.25f * dt, true);
        fade(EngineHardG.get(), 0.25f * dt, false);
        fade(EngineHard.get(), 0.25f * dt, true);
        return;
    }
    if (!engineRunning) return;  // the start-up sound has the stage
    if (AudioSource* start = EngineStart.get()) start->volume = std::max(0.0f, start->volume - dt);
    if (AudioSource* idle = EngineIdle.get(); idle && EngineIdleSound) {
        idle->pitch = lerp(idle->pitch, std::clamp(motorInput, 0.8f, 1.0f), 2 * dt);
        idle->volume = lerp(idle->volume, std::clamp(motorInput, 0.5f, 0.8f), 2 * dt);
    }
    if (AudioSource* tilt = EngineHardG.get(); tilt && EngineHardGSound)
        tilt->volume = std::clamp(motorInput * pitchAngle / kTiltLoadDegrees, 0.25f, 1.0f);
    if (AudioSource* load = EngineHard.get(); load && EngineHardSound) {
        load->pitch = lerp(load->pitch, std::clamp(motorInput, 0.8f, 1.0f), 2 * dt);
        load->volume = lerp(load->volume, std::clamp(motorInput, 0.5f, 1.0f), 2 * dt);
    }
}

void ChopperController::visual_step(float dt) {
    if (canControl) {
        PropellerRPM = lerp(PropellerRPM, kFullRpm, dt);
        spin(MainPropellerSpinning, Vec3::up(), PropellerRPM);
        spin(TailPropellerSpinning, Vec3::right(), PropellerRPM);
    } else {
        PropellerRPM = lerp(PropellerRPM, 0, dt);
    }
    spin(MainPropeller, Vec3::up(), PropellerRPM);
    spin(TailPropeller, Vec3::right(), PropellerRPM);
    // Each swap is made only from the state it leaves, so a steady speed never flickers.
    if (PropellerRPM < kBlurRpm) {
        if (MainPropellerSpinning && MainPropellerSpinning->active_self()) show_rotors(false);
    } else if (MainPropeller && MainPropeller->active_self()) {
        show_rotors(true);
    }
}

void ChopperController::show_rotors(bool blurred) {
    show(MainPropellerSpinning, blurred);
    show(TailPropellerSpinning, blurred);
    show(MainPropeller, !blurred);
    show(TailPropeller, !blurred);
}

}  // namespace vw
