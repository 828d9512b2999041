#include "platform/render/shadow_map.hpp"

#include <cmath>

#include "platform/render/frame_view.hpp"
#include "platform/render/shaders.hpp"

namespace vw {

namespace {

const char* const kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_row0;
layout(location = 5) in vec4 a_row1;
layout(location = 6) in vec4 a_row2;
uniform mat4 u_shadow;
void main() {
    vec4 p = vec4(a_position, 1.0);
    gl_Position = u_shadow * vec4(dot(a_row0, p), dot(a_row1, p), dot(a_row2, p), 1.0);
}
)";
const char* const kDepthFs = R"(#version 300 es
void main() {}
)";

}  // namespace

ShadowMap::~ShadowMap() {
    if (program_) glDeleteProgram(program_);
    if (depth_) glDeleteTextures(1, &depth_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

bool ShadowMap::init(std::string& error) {
    program_ = gl::build_program(kDepthVs, kDepthFs, error);
    if (!program_) return false;
    u_matrix_ = glGetUniformLocation(program_, "u_shadow");
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, kSize, kSize);
    // One comparison a pixel: four (a filtered lookup) cost a software rasteriser dearly,
    // and at 5 cm a texel the edge shows little.
    gl::set_clamped_sampling(GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) error = "the shadow map's framebuffer is incomplete";
    return ok;
}

void ShadowMap::aim(const FrameView& view, Vec3 sun) {
    // Most of what the player looks at is within a few tens of metres ahead, on the ground.
    Vec3 ahead = view.forward;
    ahead.y = 0;
    ahead = ahead.normalized();
    Vec3 c = view.position + ahead * (kHalf * 0.6f);
    const Vec3 f = sun.normalized();
    Vec3 r = Vec3::up().cross(f);
    if (r.length_squared() < 1e-6f) r = Vec3::right();
    r = r.normalized();
    const Vec3 u = f.cross(r);
    // Whole texels: the shadows' edges stay put while the camera glides.
    const float texel = 2 * kHalf / kSize;
    const float cr = std::floor(c.dot(r) / texel) * texel,
                cu = std::floor(c.dot(u) / texel) * texel;
    const float cf = c.dot(f);
    centre_ = r * cr + u * cu + f * cf;
    Mat4& m = matrix_;
    const Vec3 rows[3] = {r / kHalf, u / kHalf, f / kDepth};
    const float offs[3] = {-cr / kHalf, -cu / kHalf, -cf / kDepth};
    for (int i = 0; i < 3; ++i) {
        m.at(i, 0) = rows[i].x;
        m.at(i, 1) = rows[i].y;
        m.at(i, 2) = rows[i].z;
        m.at(i, 3) = offs[i];
    }
    m.at(3, 0) = m.at(3, 1) = m.at(3, 2) = 0;
    m.at(3, 3) = 1;
}

bool ShadowMap::reaches(Vec3 c, Vec3 half) const {
    const Mat4& m = matrix_;
    for (int i = 0; i < 3; ++i) {
        const float at = m.at(i, 0) * c.x + m.at(i, 1) * c.y + m.at(i, 2) * c.z + m.at(i, 3);
        const float reach = std::fabs(m.at(i, 0)) * half.x + std::fabs(m.at(i, 1)) * half.y +
                            std::fabs(m.at(i, 2)) * half.z;
        if (std::fabs(at) > 1 + reach) return false;
    }
    return true;
}

void ShadowMap::begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kSize, kSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The outermost texels stay clear: lookups outside the square, clamped to the edge, then
    // find nothing in the sun's way, with no test for it per pixel.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, kSize - 2, kSize - 2);
}

void ShadowMap::end() {
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace vw
