#pragma once
// The sun's shadow over the part of the world nearest the camera: a depth picture seen
// from the sun over a square of the ground ahead of the camera, which the opaque meshes then
// read per pixel to leave out the sun where something stands between. Only at the quality
// level that asks for it: on a software rasteriser every pixel that reads it pays.
#include <string>

#include "platform/core/math.hpp"
#include "platform/render/gl.hpp"
#include "platform/render/matrix.hpp"

namespace vw {

struct FrameView;

class ShadowMap {
  public:
    // 512 x 2 bytes a row: the whole map stays in a core's second-level cache while the
    // pixels look it up, which at 1024 it did not.
    static constexpr int kSize = 512;       // texels across
    static constexpr float kHalf = 24.0f;   // metres from the square's centre to its edge
    static constexpr float kDepth = 80.0f;  // metres towards and away from the sun

    ~ShadowMap();
    bool init(std::string& error);

    // Aims the square ahead of the camera for a sun shining along `sun` (unit).
    void aim(const FrameView& view, Vec3 sun);
    // World to the sun's clip space (x, y, z in -1..1 inside the square).
    const Mat4& matrix() const { return matrix_; }
    Vec3 centre() const { return centre_; }
    // Whether a box (its centre and half sizes along the world's axes) reaches into the
    // square's column, towards and away from the sun.
    bool reaches(Vec3 centre, Vec3 half) const;

    // Binds the depth picture for drawing, cleared; end() after the casters.
    void begin();
    void end();
    GLuint program() const { return program_; }
    GLint matrix_uniform() const { return u_matrix_; }
    GLuint texture() const { return depth_; }

  private:
    GLuint fbo_ = 0, depth_ = 0, program_ = 0;
    GLint u_matrix_ = -1;
    Mat4 matrix_;
    Vec3 centre_{};
};

}  // namespace vw
