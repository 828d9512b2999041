#pragma once
// A scene's look: sky, ambient light and fog, and the two knobs that keep weak devices
// smooth: the render scale (the world is drawn at that fraction of the window's
// resolution and scaled up; the UI stays sharp) and the draw distance. The first active
// one in the loaded scenes counts; without one, the defaults below.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

VW_ENUM(FogMode, linear, exponential, exponential_squared);

class RenderSettings : public Component {
  public:
    Color sky_color{0.32f, 0.52f, 0.86f, 1};      // overhead
    Color horizon_color{0.74f, 0.84f, 0.94f, 1};  // at and below the horizon
    Color ambient_color{0.35f, 0.37f, 0.42f, 1};  // light from everywhere

    bool fog = false;
    FogMode fog_mode = FogMode::linear;
    Color fog_color{0.62f, 0.70f, 0.80f, 1};
    float fog_density = 0.01f;  // per metre, exponential modes
    float fog_start = 50;       // metres, linear mode
    float fog_end = 400;        // metres, linear mode

    float render_scale = 1;   // 0.25..1
    float draw_distance = 0;  // metres; 0: as far as each camera sees
};

}  // namespace vw
