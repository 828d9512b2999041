#include "platform/render/render_settings.hpp"

namespace vw {

VW_COMPONENT(RenderSettings) {
    t.field("sky_color", &RenderSettings::sky_color);
    t.field("horizon_color", &RenderSettings::horizon_color);
    t.field("ambient_color", &RenderSettings::ambient_color);
    t.field("fog", &RenderSettings::fog);
    t.field("fog_mode", &RenderSettings::fog_mode);
    t.field("fog_color", &RenderSettings::fog_color);
    t.field("fog_density", &RenderSettings::fog_density);
    t.field("fog_start", &RenderSettings::fog_start);
    t.field("fog_end", &RenderSettings::fog_end);
    t.field("render_scale", &RenderSettings::render_scale);
    t.field("draw_distance", &RenderSettings::draw_distance);
}

}  // namespace vw
