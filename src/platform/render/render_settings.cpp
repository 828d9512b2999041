/*
 * Declares the fields of the scene's look and of the player's quality settings, recognises CPU
 * drivers by name, and turns the chosen level into one set of limits.
 */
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
    t.field("fog_density", &RenderSettings::fog_density).unit("per m").range(0, 10);
    t.field("fog_start", &RenderSettings::fog_start).unit("m");
    t.field("fog_end", &RenderSettings::fog_end).unit("m");
    t.field("render_scale", &RenderSettings::render_scale).range(0.25, 1);
    t.field("draw_distance", &RenderSettings::draw_distance).unit("m").range(0, 1e7);
}

VW_COMPONENT(RenderQuality) {
    t.field("level", &RenderQuality::level);
    t.field("render_scales", &RenderQuality::render_scales).range(0.25, 1);
    t.field("draw_distances", &RenderQuality::draw_distances).unit("m").range(0, 1e7);
    t.field("max_lights", &RenderQuality::max_lights).range(0, 64);
    t.field("software_render_scales", &RenderQuality::software_render_scales).range(0.25, 1);
    t.field("shadows", &RenderQuality::shadows);
    t.field("details", &RenderQuality::details);
}

bool is_software_rasteriser(std::string_view r) {
    // Searched for anywhere in the string, as drivers add details around the name; case matters.
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (r.find(name) != std::string_view::npos) return true;
    return false;
}

// Starts from the unlimited defaults and overwrites only what a list has an entry for. With the
// default lists, medium gives scale 1, 450 m, 20 lights and blob shadows.
QualityLimits RenderQuality::limits() const {
    QualityLimits q;
    const auto i = static_cast<std::size_t>(level);
    if (i < render_scales.size()) q.render_scale = std::clamp(render_scales[i], 0.25f, 1.0f);
    // A negative distance becomes 0, which means no limit.
    if (i < draw_distances.size()) q.draw_distance = std::max(draw_distances[i], 0.0f);
    if (i < max_lights.size()) q.max_lights = std::clamp(max_lights[i], 0, 64);
    // Must follow render_scale's own lookup: it is the fallback when the software list is too
    // short. With render_scales at 0.5 and no software entry, both scales are 0.5.
    q.software_render_scale = q.render_scale;
    if (i < software_render_scales.size())
        q.software_render_scale = std::clamp(software_render_scales[i], 0.25f, 1.0f);
    if (i < shadows.size()) q.shadows = shadows[i];
    if (i < details.size()) q.details = details[i] != 0;
    return q;
}

}  // namespace vw
