/*
 * Fades the garage's lights through random colours by pairing a timed sequence with a blend in
 * every frame. PickColours sets a new target in red, green and blue after each period, and update
 * moves the material towards it; the material's own colour holds the progress between frames.
 * start collects the lights and launches the sequence, and on_enable launches it again if it has
 * stopped.
 */
#include "vehicles/lights_showroom.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace vw {

VW_COMPONENT(LightsShowroom) {
    using L = LightsShowroom;
    t.field("illuminMaterial", &L::illuminMaterial);
    t.field("lightsMain", &L::lightsMain);
    t.field("parentLights", &L::parentLights).state();
    t.field("red", &L::red).state();
    t.field("green", &L::green).state();
    t.field("blue", &L::blue).state();
    t.op("PickColour", &L::PickColour);
}

namespace {
// Alpha is not blended: the result is opaque whatever the two colours hold.
Color blend(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, 1};
}
}  // namespace

void LightsShowroom::start() {
    parentLights.clear();
    if (GameObject* main = lightsMain.get()) {
        std::vector<Light*> lights;
        main->get_components_in_children<Light>(lights);
        for (Light* l : lights) parentLights.emplace_back(l);
    }
    // Until this is set on_enable leaves the sequence alone, so the first launch happens here,
    // after the lights are collected.
    started_ = true;
    start_sequence("PickColours", PickColours());
}

void LightsShowroom::on_enable() {
    // Hiding the garage ends the sequence; showing it again starts the cycle afresh.
    if (started_ && !is_running("PickColours")) start_sequence("PickColours", PickColours());
}

Sequence LightsShowroom::PickColours() {
    for (;;) {
        // Waiting before picking leaves the initial target in place for one full period.
        co_await wait(kPeriod);
        PickColour();
    }
}

void LightsShowroom::PickColour() {
    Random& rnd = engine().random();
    red = rnd.value();
    green = rnd.value();
    blue = rnd.value();
}

void LightsShowroom::update() {
    const Color target{red, green, blue, 1};
    // A frame of 0.03 s gives 0.01, a hundredth of the remaining gap. The clamp keeps a frame
    // longer than the period from overshooting the target.
    const float t = clamp01(engine().time().delta_time() / kPeriod);
    // Without a lit material there is no progress to read, so the glow and the lights take the
    // target directly.
    Color now = target;
    if (MeshRenderer* lit = illuminMaterial.get()) {
        now = blend(lit->material.color, target, t);
        lit->material.color = now;
    }
    if (GameObject* main = lightsMain.get())
        if (MeshRenderer* glow = main->get_component<MeshRenderer>()) glow->material.emission = now;
    // Blending a second time puts the lights ahead: with t = 0.01 they have covered 0.0199 of the
    // gap, the material 0.01.
    const Color lead = blend(now, target, t);
    for (const Ref<Light>& l : parentLights)
        if (Light* light = l.get()) light->color = lead;
}

}  // namespace vw
