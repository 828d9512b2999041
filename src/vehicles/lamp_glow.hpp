#pragma once
// The lamp glass of a vehicle's model glows with the lights the game switches behind it:
// brake lamps brighten under braking, head lamps at night, a light bar with its flashers.
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/render/model_renderer.hpp"

namespace vw {

class GameObject;
class Light;

// Sets the glow of `lamp` on the vehicle's model (the ModelRenderer on `vehicle`; nothing
// without one).
void set_lamp_glow(GameObject& vehicle, ModelLamp lamp, float level);

// The mean intensity of `lights` over `full` (the intensity at which the glass glows as
// modelled), at least `floor`.
float glow_of(const std::vector<Ref<Light>>& lights, float full, float floor);

}  // namespace vw
