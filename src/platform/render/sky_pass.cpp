#include "platform/render/sky_pass.hpp"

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
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace vw
