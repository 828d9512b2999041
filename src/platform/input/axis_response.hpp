#pragma once
// How a digital axis (two keys) moves towards where the keys point, so that steering with a
// keyboard ramps in and out instead of jumping between -1, 0 and 1.
#include <algorithm>

namespace vw {

struct AxisResponse {
    float sensitivity = 3;  // units a second towards the pressed direction
    float gravity = 3;      // units a second back to 0 when nothing is pressed
    bool snap = true;       // pressing the opposite way starts from 0, not from the far side
};

// The axis value after `dt` seconds with the keys pointing at `target` (-1, 0 or 1).
inline float respond(float value, float target, float dt, const AxisResponse& r) {
    auto towards = [](float from, float to, float step) {
        return from < to ? std::min(from + step, to) : std::max(from - step, to);
    };
    if (target == 0) return towards(value, 0, r.gravity * dt);
    if (r.snap && value * target < 0) value = 0;
    return towards(value, target, r.sensitivity * dt);
}

}  // namespace vw
