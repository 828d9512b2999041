/*
 * Names a light's data fields with units and ranges; LightSet caps intensity at 8 when using it.
 */
#include "platform/render/light.hpp"

namespace vw {

VW_COMPONENT(Light) {
    t.field("light_type", &Light::light_type);
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity).range(0, 1000);
    t.field("range", &Light::range).unit("m").range(0, 1e6);
    t.field("spot_angle", &Light::spot_angle).unit("degrees").range(0, 180);
}

}  // namespace vw
