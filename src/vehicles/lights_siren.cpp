/*
 * Flashes an emergency vehicle's lights and makes the model's glass follow them. Each frame update
 * lets step move the intensities, then reads them back through glow_of, so that order matters.
 * step works out the phase of both patterns from game time and keeps no counters; the intensities
 * themselves carry the fades from frame to frame.
 */
#include "vehicles/lights_siren.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/engine.hpp"
#include "platform/render/light.hpp"
#include "vehicles/lamp_glow.hpp"

namespace vw {

VW_COMPONENT(LightsSiren) {
    t.field("sirenOn", &LightsSiren::sirenOn);
    t.field("flashLightsOn", &LightsSiren::flashLightsOn);
    t.field("lightGroup1", &LightsSiren::lightGroup1);
    t.field("lightGroup2", &LightsSiren::lightGroup2);
    t.field("headLights", &LightsSiren::headLights);
}

namespace {

constexpr float kBright = 3;
constexpr float kRiseRate = 50;  // per second: a frame at 50 Hz reaches full at once
constexpr float kFadeRate = 10;

void move_towards(const std::vector<Ref<Light>>& lights, float target, float fraction) {
    // A frame of 0.05 s gives a rise of 2.5, which unclamped would shoot past the target.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    for (const Ref<Light>& l : lights)
        if (Light* light = l.get()) light->intensity += (target - light->intensity) * fraction;
}

// ⌊t × per_second⌋
std::int64_t ticks(double t, double per_second) {
    return static_cast<std::int64_t>(std::floor(t * per_second));
}

}  // namespace

void LightsSiren::update() {
    step(engine().time().time(), engine().time().delta_time());
    // The light bar's glass on the model with its two groups.
    set_lamp_glow(game_object(), ModelLamp::siren_red, glow_of(lightGroup1, kBright, 0.15f));
    set_lamp_glow(game_object(), ModelLamp::siren_blue, glow_of(lightGroup2, kBright, 0.15f));
}

void LightsSiren::step(double t, float dt) {
    const float rise = dt * kRiseRate, fade = dt * kFadeRate;
    // At t = 2.12 these are 2, 42 and 21: an even second and a twentieth divisible by 3, so the
    // first group lights up.
    const std::int64_t second = ticks(t, 1), twentieth = ticks(t, 20), tenth = ticks(t, 10);
    if (sirenOn) {
        // In even seconds the first group rises for one twentieth in every three, 0.05 s of each
        // 0.15 s, and fades in between.
        if (second % 2 == 0 && twentieth % 3 == 0) {
            move_towards(lightGroup1, kBright, rise);
        } else {
            move_towards(lightGroup1, 0, fade);
            // Even seconds come here only between flashes, when the target is 0, so the second
            // group rises in odd seconds alone.
            move_towards(lightGroup2, twentieth % 3 == 0 ? kBright : 0,
                         twentieth % 3 == 0 ? rise : fade);
        }
        // True for a tenth of a second in every 4 s.
        if (tenth % 40 == 0)
            move_towards(headLights, kBright, rise);
        else
            move_towards(headLights, 0, fade);
    }
    if (flashLightsOn) {
        if (twentieth % 2 == 0) {
            // The other even twentieths leave the group as it is; it fades during the odd ones
            // only.
            if (twentieth % 20 == 0) move_towards(lightGroup1, kBright, rise);
        } else {
            move_towards(lightGroup1, 0, fade);
        }
    }
}

}  // namespace vw
