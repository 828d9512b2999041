#pragma once
// A bar with a value between min_value and max_value (the battery bar, the over-speed bar).
// With a fill_rect, that element's anchors follow the value (and a handle_rect's sit at it),
// so its pictures make the look; without one the slider draws its own bar from
// background_color and fill_color. set_value() clamps to the range, and the UI clamps a
// value written directly on every frame the slider is on screen. It is a display: pointers
// do not drag it.
#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class RectLayout;

VW_ENUM(SliderDirection, left_to_right, right_to_left, bottom_to_top, top_to_bottom);

class Slider : public Component {
  public:
    float value = 0;
    float min_value = 0;
    float max_value = 1;
    SliderDirection direction = SliderDirection::left_to_right;
    Ref<RectLayout> fill_rect;
    Ref<RectLayout> handle_rect;
    Color background_color{0, 0, 0, 0.5f};
    Color fill_color{1, 1, 1, 1};

    void set_value(float v) {
        value = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    }
    // 0..1 along the bar.
    float normalized() const {
        return max_value > min_value
                   ? std::clamp((value - min_value) / (max_value - min_value), 0.0f, 1.0f)
                   : 0.0f;
    }

    // Clamps the value and moves the fill and handle anchors to it.
    void apply();
};

}  // namespace vw
