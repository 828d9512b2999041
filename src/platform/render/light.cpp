#include "platform/render/light.hpp"

namespace vw {

VW_COMPONENT(Light) {
    t.field("light_type", &Light::light_type);
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("range", &Light::range);
    t.field("spot_angle", &Light::spot_angle);
}

}  // namespace vw
