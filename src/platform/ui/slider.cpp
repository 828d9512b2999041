/*
 * Names the slider's fields for reflection and turns its value into anchors for the fill and
 * handle elements.
 */
#include "platform/ui/slider.hpp"

#include "platform/ui/rect_layout.hpp"

namespace vw {

VW_COMPONENT(Slider) {
    t.field("value", &Slider::value);
    t.field("min_value", &Slider::min_value);
    t.field("max_value", &Slider::max_value);
    t.field("direction", &Slider::direction);
    t.field("fill_rect", &Slider::fill_rect);
    t.field("handle_rect", &Slider::handle_rect);
    t.field("background_color", &Slider::background_color);
    t.field("fill_color", &Slider::fill_color);
}

void Slider::apply() {
    set_value(value);
    float n = normalized();
    bool vertical =
        direction == SliderDirection::bottom_to_top || direction == SliderDirection::top_to_bottom;
    bool reversed =
        direction == SliderDirection::right_to_left || direction == SliderDirection::top_to_bottom;
    auto axis = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };
    // At a quarter of the range the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The anchors
    // of the other axis are left alone.
    if (RectLayout* f = fill_rect.get()) {
        axis(f->anchor_min) = reversed ? 1 - n : 0;
        axis(f->anchor_max) = reversed ? 1 : n;
    }
    // The handle sits at the moving end of the fill: 0.25, or 0.75 when reversed.
    if (RectLayout* h = handle_rect.get())
        axis(h->anchor_min) = axis(h->anchor_max) = reversed ? 1 - n : n;
}

}  // namespace vw
