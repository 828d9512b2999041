#include "platform/render/render_settings.hpp"

#include <algorithm>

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

VW_COMPONENT(RenderQuality) {
    t.field("level", &RenderQuality::level);
    t.field("render_scales", &RenderQuality::render_scales);
    t.field("draw_distances", &RenderQuality::draw_distances);
    t.field("max_lights", &RenderQuality::max_lights);
}

QualityLimits RenderQuality::limits() const {
    QualityLimits q;
    const auto i = static_cast<std::size_t>(level);
    if (i < render_scales.size()) q.render_scale = std::clamp(render_scales[i], 0.25f, 1.0f);
    if (i < draw_distances.size()) q.draw_distance = std::max(draw_distances[i], 0.0f);
    if (i < max_lights.size()) q.max_lights = std::clamp(max_lights[i], 0, 64);
    return q;
}

}  // namespace vw
