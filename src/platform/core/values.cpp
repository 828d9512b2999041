/*
 * Evaluates keyed curves by cubic Hermite interpolation between the two keys around a time; keys
 * must be in ascending time order.
 */
#include "platform/core/values.hpp"

namespace vw {

float Curve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The time is now strictly inside the key range, so the search stops at the last key at the
    // latest.
    std::size_t i = 1;
    while (keys[i].time < t) ++i;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, hence the factor dt.
    return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

// The first in-tangent and last out-tangent stay as they are; evaluate() does not read them.
void Curve::make_linear() {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            float dt = keys[i].time - keys[i - 1].time;
            keys[i].in_tangent = dt > 0 ? (keys[i].value - keys[i - 1].value) / dt : 0;
        }
        if (i + 1 < keys.size()) {
            float dt = keys[i + 1].time - keys[i].time;
            keys[i].out_tangent = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0;
        }
    }
}

}  // namespace vw
