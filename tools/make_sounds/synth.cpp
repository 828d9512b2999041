/*
 * Finishes rendered clips in memory: splices loops, scales to a peak and fades the ends.
 */
#include "synth.hpp"

#include <algorithm>

namespace vw::sound {

Samples make_loop(const Samples& longer, int length, int fade) {
    Samples out(longer.begin(), longer.begin() + length);
    // At i = 0 the output is almost purely longer[length], the sample that follows out's last one,
    // so longer needs at least length + fade samples.
    for (int i = 0; i < fade; ++i) {
        double t = (i + 0.5) / fade;
        out[i] =
            float(longer[i] * std::sin(t * kPi / 2) + longer[length + i] * std::cos(t * kPi / 2));
    }
    return out;
}

void normalize(Samples& s, double peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    if (top <= 0) return;
    float k = float(peak / top);
    for (float& v : s) v *= k;
}

void declick(Samples& s, double seconds) {
    int n = std::min<int>(frames(seconds), int(s.size()) / 2);
    for (int i = 0; i < n; ++i) {
        float k = float(i) / n;
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

}  // namespace vw::sound
