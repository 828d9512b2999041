#pragma once
// The lights one camera uses this frame: every sun (lit per vertex), and the point and spot
// lights that reach into the view, strongest and nearest first, up to kMaxCandidates. Each
// draw then takes the few of those that reach its meshes (draw_lights), so a road far from
// any lamp pays for none, and far brake lights give way to the head lights in front.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/shaders.hpp"

namespace vw {

class Light;
struct FrameView;

struct LightSet {
    static constexpr int kMaxCandidates = 64;  // one bit each in a draw's light mask

    int sun_count = 0;
    float sun_direction[shaders::kMaxSuns][4];
    float sun_color[shaders::kMaxSuns][4];

    int count = 0;
    float position[kMaxCandidates][4];   // w: range
    float direction[kMaxCandidates][4];  // w: cosine at the cone's edge
    float color[kMaxCandidates][4];      // w: cosine where the cone is full
    // How far each actually shows: the distance at which it adds less than one step of an
    // 8-bit colour (a dim brake light fades out well inside its range).
    float reach[kMaxCandidates];

    // At most `max_lights` point and spot lights (the player's quality level).
    void choose(const std::vector<Light*>& lights, const FrameView& view,
                int max_lights = kMaxCandidates);
    // Up to `n` more lamps at `at` that reach everything and add no light: a frame drawn with
    // them takes every program a lamp in view would, without changing a pixel.
    void add_dark(int n, Vec3 at);
    // Bits of the candidates whose reach touches a sphere, at most shaders::kMaxLights of
    // them (the strongest).
    std::uint64_t reaching(Vec3 centre, float radius) const;

    // A draw's lights, packed for the shader (with the per-pixel constants in w).
    struct Packed {
        int count = 0;
        float position[shaders::kMaxLights][4];
        float direction[shaders::kMaxLights][4];
        float color[shaders::kMaxLights][4];
    };
    void pack(std::uint64_t mask, Packed& out) const;

  private:
    void add_sun(const Light& light);
    void add(const Light& light);
    std::vector<std::pair<float, const Light*>> candidates_;
};

}  // namespace vw
