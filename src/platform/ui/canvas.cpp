#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace vw {

VW_COMPONENT(Canvas) {
    t.field("render_mode", &Canvas::render_mode);
    t.field("sort_order", &Canvas::sort_order);
    t.field("scale_mode", &Canvas::scale_mode);
    t.field("reference_resolution", &Canvas::reference_resolution);
    t.field("match_width_or_height", &Canvas::match_width_or_height);
    t.field("scale_factor", &Canvas::scale_factor);
}

float Canvas::scale_for(int w, int h) const {
    if (scale_mode == CanvasScaleMode::constant_pixel_size || reference_resolution.x <= 0 ||
        reference_resolution.y <= 0 || w <= 0 || h <= 0)
        return scale_factor > 0 ? scale_factor : 1.0f;
    // Blended in log space, so that a window twice as wide and half as high keeps scale 1
    // at a match of 0.5.
    float lw = std::log2(w / reference_resolution.x), lh = std::log2(h / reference_resolution.y);
    return std::exp2(lw + (lh - lw) * std::clamp(match_width_or_height, 0.0f, 1.0f));
}

}  // namespace vw
