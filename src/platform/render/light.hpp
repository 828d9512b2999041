#pragma once
// A light: the sun (directional, along the object's forward), a point light or a spot
// light (a cone along the object's forward). Switched on and off with the component's
// enabled flag; an intensity of 0 is dark as well.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

VW_ENUM(LightType, directional, point, spot);

class Light : public Component {
  public:
    LightType light_type = LightType::point;  // "type" names the component in data
    Color color{1, 1, 1, 1};
    float intensity = 1;    // 0..8; 1 is full colour on a surface facing the light
    float range = 10;       // metres, point and spot: the light fades to nothing there
    float spot_angle = 30;  // degrees, the full width of a spot light's cone

    bool shining() const { return is_active_and_enabled() && intensity > 0; }
};

}  // namespace vw
