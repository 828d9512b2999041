#include "platform/render/sky_pass.hpp"

#include <algorithm>

#include "platform/render/frame_view.hpp"
#include "platform/render/shaders.hpp"

namespace vw {

bool SkyPass::init(std::string& error) {
    program_ = gl::build_program(shaders::sky_vs, shaders::sky_fs, error);
    if (!program_) return false;
    u_inv_view_proj_ = glGetUniformLocation(program_, "u_inv_view_proj");
    u_camera_ = glGetUniformLocation(program_, "u_camera");
    u_sky_ = glGetUniformLocation(program_, "u_sky");
    u_horizon_ = glGetUniformLocation(program_, "u_horizon");
    u_bands_ = glGetUniformLocation(program_, "u_bands");
    u_bottom_ = glGetUniformLocation(program_, "u_bottom");
    glGenVertexArrays(1, &vao_);  // no attributes: the shader makes the corners
    return true;
}

SkyPass::~SkyPass() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SkyPass::draw(const FrameView& view, const Color& overhead, const Color& horizon) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(u_inv_view_proj_, 1, GL_FALSE, view.inverse_view_proj.data());
    glUniform3f(u_camera_, view.position.x, view.position.y, view.position.z);
    glUniform3f(u_sky_, overhead.r, overhead.g, overhead.b);
    glUniform3f(u_horizon_, horizon.r, horizon.g, horizon.b);
    // Where the horizon crosses the picture's left and right edges: a ray forward + x right
    // + y up (scaled to the edges) is level where its height is 0.
    float bottom = -1;
    if (view.up.y > 1e-4f) {
        float left = -(view.forward.y - view.right.y) / view.up.y;
        float right = -(view.forward.y + view.right.y) / view.up.y;
        bottom = std::clamp(std::min(left, right), -1.0f, 1.0f);
    }
    if (bottom >= 1) return;  // looking down: no sky in sight
    constexpr int kBands = 24;
    glUniform1f(u_bands_, kBands);
    glUniform1f(u_bottom_, bottom);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (kBands + 1));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace vw
