#pragma once
// Light trails: every visible TrailRenderer as a strip facing the camera, all in one draw,
// added onto the picture as light is.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/gl.hpp"

namespace vw {

class Camera;
class TrailRenderer;
struct FrameView;

class TrailPass {
  public:
    bool init(std::string& error);
    ~TrailPass();
    void draw(const Camera& camera, const FrameView& view,
              const std::vector<TrailRenderer*>& trails, double now);

  private:
    struct Vertex {
        float x, y, z;
        std::uint8_t r, g, b, a;
    };
    void add_strip(const TrailRenderer& trail, const FrameView& view, double now);

    GLuint program_ = 0, vao_ = 0;
    GLint u_view_proj_ = -1;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    gl::StreamBuffer vbo_{GL_ARRAY_BUFFER};
    gl::StreamBuffer ibo_{GL_ELEMENT_ARRAY_BUFFER};
};

}  // namespace vw
