#pragma once
// A bar with a value between min_value and max_value (the battery bar).
#include <algorithm>

#include "platform/core/component.hpp"

namespace vw {

class Slider : public Component {
public:
    float value = 0;
    float min_value = 0;
    float max_value = 1;

    void set_value(float v) { value = std::clamp(v, min_value, max_value); }
    // 0..1 along the bar.
    float normalized() const {
        return max_value > min_value ? (value - min_value) / (max_value - min_value) : 0.0f;
    }
};

}  // namespace vw
