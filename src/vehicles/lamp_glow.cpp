/*
 * Condenses a group of lights into one glow level and applies such a level to a lamp of the model.
 */
#include "vehicles/lamp_glow.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/render/light.hpp"

namespace vw {

void set_lamp_glow(GameObject& vehicle, ModelLamp lamp, float level) {
    if (ModelRenderer* model = vehicle.get_component<ModelRenderer>()) model->set_glow(lamp, level);
}

float glow_of(const std::vector<Ref<Light>>& lights, float full, float floor) {
    float sum = 0;
    int n = 0;
    for (const Ref<Light>& l : lights)
        if (const Light* light = l.get()) {
            // A light that is off adds 0 but still counts: one at 3 and one off, with `full` 3,
            // give 0.5.
            sum += light->is_active_and_enabled() ? light->intensity : 0.0f;
            ++n;
        }
    return std::max(n ? sum / n / full : 0.0f, floor);
}

}  // namespace vw
