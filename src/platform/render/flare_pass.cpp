/*
 * Draws lens flares as camera-facing quads added onto the picture. For each view, draw() rebuilds
 * one batch on the CPU, working out every flare's strength from its light and skipping those too
 * weak or out of view, then uploads it and issues a single draw call. init() must have succeeded
 * first, and the GL context must be current for init, drawing and destruction.
 */
#include "platform/render/flare_pass.hpp"

#include <cmath>
#include <cstddef>

#include "platform/core/game_object.hpp"
#include "platform/render/frame_view.hpp"
#include "platform/render/lens_flare.hpp"
#include "platform/render/light.hpp"
#include "platform/render/shaders.hpp"

namespace vw {

bool FlarePass::init(std::string& error) {
    program_ = gl::build_program(shaders::flare_vs, shaders::flare_fs, error);
    if (!program_) return false;
    u_view_proj_ = glGetUniformLocation(program_, "u_view_proj");
    glGenVertexArrays(1, &vao_);
    return true;
}

// The checks cover an init() that failed or never ran.
FlarePass::~FlarePass() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void FlarePass::draw(const FrameView& view, const std::vector<LensFlare*>& flares) {
    vertices_.clear();
    indices_.clear();
    drawn_ = 0;
    const float aspect = static_cast<float>(view.width) / std::max(view.height, 1);
    for (const LensFlare* f : flares) {
        float strength = f->brightness;
        Vec3 p = f->transform().position();
        Vec3 to_camera = (view.position - p).normalized();
        if (const Light* l = f->game_object().get_component<Light>()) {
            if (!l->shining()) continue;
            // Capped at 1, so a light of intensity 5 flares no more than one of 1, while 0.5
            // halves the strength.
            strength *= std::min(l->intensity, 1.0f);
            if (l->light_type == LightType::spot) {
                // A spot light flares only when the camera looks into its cone.
                float c = l->transform().forward().dot(to_camera);
                // The angle spans the whole cone, hence the half. For 60 degrees the edge is
                // 0.866: a camera on the axis gets full strength, one at a cosine of 0.933 about
                // half, and one outside none. The 1e-3 floor keeps a very narrow cone from
                // dividing by zero.
                float edge = std::cos(l->spot_angle * 0.5f * kDeg2Rad);
                strength *= clamp01((c - edge) / std::max(1 - edge, 1e-3f));
            } else if (l->light_type == LightType::directional) {
                // A directional light has no useful position, so its flare stands against the
                // light's direction at 90% of the far distance, short of the far plane: 900 m for
                // 1000.
                p = view.position - l->transform().forward() * (view.far * 0.9f);
                to_camera = -l->transform().forward();
            }
        }
        // Drops flares at 1% strength or less and those level with or behind the camera.
        if (strength <= 0.01f || (p - view.position).dot(view.forward) <= 0) continue;
        if (!view.sees(p, 0)) continue;
        // Indices are 16-bit, so a batch stops at 65532 vertices, or 16383 flares; the rest are
        // left out of this view.
        if (vertices_.size() + 4 > 65535) break;
        // Pulled a little towards the camera so the lamp's own glass does not hide it.
        Vec3 c = p + to_camera * 0.3f;
        // Strength acts twice: it shrinks the quad here and goes along, capped at 1, as the
        // colour's fourth component.
        float half_y = f->size * strength;
        // Divided by the aspect to look square: in a 1280x720 view a half height of 0.18 gives a
        // half width of about 0.10.
        float half_x = half_y / aspect;
        const auto base = static_cast<std::uint16_t>(vertices_.size());
        for (int i = 0; i < 4; ++i) {
            // Corners run round the quad from (-1, -1), so the two triangles below share the
            // diagonal from 0 to 2.
            float u = (i == 1 || i == 2) ? 1.0f : -1.0f, v = i >= 2 ? 1.0f : -1.0f;
            vertices_.push_back({c.x, c.y, c.z, u, v, half_x, half_y, f->color.r, f->color.g,
                                 f->color.b, clamp01(strength)});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(static_cast<std::uint16_t>(base + i));
        ++drawn_;
    }
    // Leaves before any GL state is touched.
    if (indices_.empty()) return;

    glBindVertexArray(vao_);
    vbo_.upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    ibo_.upload(indices_.data(), indices_.size() * sizeof(std::uint16_t));
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // An attribute pointer records the array buffer bound at that moment, so these follow the
    // upload.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, sx)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Tested against the scene's depth but not written, so flares are hidden by nearer things yet
    // never hide one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Plain addition gives the same sum in any order, so the flares need no sorting.
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(program_);
    glUniformMatrix4fv(u_view_proj_, 1, GL_FALSE, view.view_proj.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    // Depth writes and the depth comparison are put back; blending stays on and face culling off.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace vw
