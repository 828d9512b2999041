/*
 * Picks the lights for one camera and frame and lays them out as float arrays for the shaders.
 * choose() starts each frame's set afresh, and add_dark() may then append to it. For each draw,
 * reaching() turns a sphere into a bit mask and pack() turns that mask into the shader's arrays. A
 * mask's bits are indices into the current arrays, so it means nothing after the next choose().
 */
#include "platform/render/light_set.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/frame_view.hpp"
#include "platform/render/light.hpp"

namespace vw {

void LightSet::add_sun(const Light& l) {
    // No bounds check here; choose() tests sun_count before calling.
    const int i = sun_count++;
    Vec3 d = l.transform().forward();
    float k = std::min(l.intensity, 8.0f);
    sun_direction[i][0] = d.x;
    sun_direction[i][1] = d.y;
    sun_direction[i][2] = d.z;
    sun_direction[i][3] = 0;
    sun_color[i][0] = l.color.r * k;
    sun_color[i][1] = l.color.g * k;
    sun_color[i][2] = l.color.b * k;
    sun_color[i][3] = 0;
}

void LightSet::add(const Light& l) {
    const int i = count++;
    Vec3 p = l.transform().position();
    Vec3 d = l.transform().forward();
    position[i][0] = p.x;
    position[i][1] = p.y;
    position[i][2] = p.z;
    // The floor keeps pack() from dividing by zero when it takes 1 / range^2.
    position[i][3] = std::max(l.range, 0.01f);
    direction[i][0] = d.x;
    direction[i][1] = d.y;
    direction[i][2] = d.z;
    float k = std::min(l.intensity, 8.0f);
    color[i][0] = l.color.r * k;
    color[i][1] = l.color.g * k;
    color[i][2] = l.color.b * k;
    // The shaders' fall-off (1 - q) / (1 + 25 q), q = (distance / range)^2, against 1/255 of
    // the brightest channel.
    const float e = 1.0f / (255.0f * std::max({color[i][0], color[i][1], color[i][2], 1e-3f}));
    // The fall-off solved for q. With range 10 and brightest channel 1, e is 0.0039, q 0.907 and
    // the reach 9.5 m; at 0.05 the reach is only 5.6 m. A channel below 1/255 makes q negative,
    // clamped to a reach of 0.
    const float q = std::clamp((1 - e) / (1 + 25 * e), 0.0f, 1.0f);
    reach[i] = position[i][3] * std::sqrt(q);
    if (l.light_type == LightType::spot) {
        // A 40 degree cone has a half angle of 20: its edge cosine is 0.940, and it is full within
        // 15 degrees, cosine 0.966.
        float half = std::clamp(l.spot_angle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
        direction[i][3] = std::cos(half);      // dark from here outwards
        color[i][3] = std::cos(half * 0.75f);  // full from here inwards
    } else {
        direction[i][3] = -2.0f;  // no cone: every direction is inside
        color[i][3] = -1.5f;
    }
}

void LightSet::choose(const std::vector<Light*>& lights, const FrameView& view, int max_lights) {
    sun_count = 0;
    // Slots without a sun shine black (the shader always reads them all).
    std::memset(sun_direction, 0, sizeof sun_direction);
    std::memset(sun_color, 0, sizeof sun_color);
    count = 0;
    candidates_.clear();
    for (const Light* l : lights) {
        if (!l->shining()) continue;
        if (l->light_type == LightType::directional) {
            // Suns beyond the shader's slots are dropped in list order, not by strength.
            if (sun_count < shaders::kMaxSuns) add_sun(*l);
            continue;
        }
        Vec3 p = l->transform().position();
        if (!view.sees(p, l->range)) continue;
        // Distance from the camera to the edge of the light's range, 0 when inside it. Intensity 2
        // and range 10 seen from 14 m gives gap 4 and score 2 / 25 = 0.08.
        float gap = std::max(distance(p, view.position) - l->range, 0.0f);
        candidates_.emplace_back(l->intensity / ((1 + gap) * (1 + gap)), l);
    }
    auto stronger = [](const auto& a, const auto& b) { return a.first > b.first; };
    // The upper bound protects the fixed arrays that add() fills unchecked; a negative limit means
    // no lamps.
    const int keep = std::clamp(max_lights, 0, kMaxCandidates);
    if (candidates_.size() > static_cast<std::size_t>(keep)) {
        // Moves the strongest `keep` to the front without ordering the rest, so the sort below
        // handles only those kept.
        std::nth_element(candidates_.begin(), candidates_.begin() + keep, candidates_.end(),
                         stronger);
        candidates_.resize(keep);
    }
    // Strongest first, so that a draw reached by too many keeps the ones that matter.
    std::sort(candidates_.begin(), candidates_.end(), stronger);
    for (const auto& c : candidates_) add(*c.second);
}

void LightSet::add_dark(int n, Vec3 at) {
    constexpr float kEverywhere = 1e6f;
    // Appended after the chosen lights and stopped at the array's end, so dark lamps come last
    // when reaching() picks.
    for (; n > 0 && count < kMaxCandidates; --n) {
        const int i = count++;
        position[i][0] = at.x;
        position[i][1] = at.y;
        position[i][2] = at.z;
        position[i][3] = kEverywhere;
        direction[i][0] = direction[i][1] = 0;
        direction[i][2] = 1;
        direction[i][3] = -2.0f;
        color[i][0] = color[i][1] = color[i][2] = 0;
        color[i][3] = -1.5f;
        reach[i] = kEverywhere;
    }
}

std::uint64_t LightSet::reaching(Vec3 c, float radius) const {
    std::uint64_t mask = 0;
    int n = 0;
    // Index order is strength order after choose(), so stopping at kMaxLights hits leaves out the
    // weakest.
    for (int i = 0; i < count && n < shaders::kMaxLights; ++i) {
        float dx = position[i][0] - c.x, dy = position[i][1] - c.y, dz = position[i][2] - c.z;
        // Two spheres overlap when their centres are closer than the sum of the radii; comparing
        // squares saves a root.
        float r = reach[i] + radius;
        if (dx * dx + dy * dy + dz * dz < r * r) {
            mask |= std::uint64_t{1} << i;
            ++n;
        }
    }
    return mask;
}

void LightSet::pack(std::uint64_t mask, Packed& out) const {
    out.count = 0;
    // Packs set bits without gaps: mask 1010 in binary puts lights 1 and 3 into slots 0 and 1. The
    // mask must hold at most kMaxLights bits, as those from reaching() do.
    for (int i = 0; i < count && mask; ++i, mask >>= 1) {
        if (!(mask & 1)) continue;
        std::memcpy(out.position[out.count], position[i], sizeof position[i]);
        std::memcpy(out.direction[out.count], direction[i], sizeof direction[i]);
        std::memcpy(out.color[out.count], color[i], sizeof color[i]);
        // What the shaders want per pixel, worked out once here.
        const float range = position[i][3];
        out.position[out.count][3] = 1.0f / (range * range);
        // One over the width of the cone's soft edge, about 38 for the 40 degree cone. The floor
        // limits it to 10000 for very narrow cones; lights without a cone get 1 / 0.5 = 2.
        out.color[out.count][3] = 1.0f / std::max(color[i][3] - direction[i][3], 1e-4f);
        ++out.count;
    }
    // Dark lights up to the program's count: no colour, no reach, so they add nothing.
    const int padded = shaders::light_variant(out.count);
    for (int i = out.count; i < padded; ++i) {
        std::memset(out.position[i], 0, sizeof out.position[i]);
        std::memset(out.direction[i], 0, sizeof out.direction[i]);
        std::memset(out.color[i], 0, sizeof out.color[i]);
    }
    // From here the count includes the padding, so it is no longer the number of real lights.
    out.count = padded;
}

}  // namespace vw
