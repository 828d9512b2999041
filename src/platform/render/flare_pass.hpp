#pragma once
// Lens flares: a glow and a streak over each visible flaring light, for cameras whose
// flare layer is on. Depth tested at the light, so a lamp behind a truck does not shine
// through it.
#include <string>
#include <vector>

#include "platform/render/gl.hpp"

namespace vw {

class LensFlare;
struct FrameView;

class FlarePass {
  public:
    bool init(std::string& error);
    ~FlarePass();
    void draw(const FrameView& view, const std::vector<LensFlare*>& flares);
    int drawn() const { return drawn_; }

  private:
    struct Vertex {
        float cx, cy, cz;  // the light
        float u, v;        // corner, -1..1
        float sx, sy;      // half size in the picture (clip units)
        float r, g, b, a;
    };
    GLuint program_ = 0, vao_ = 0;
    GLint u_view_proj_ = -1;
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    gl::StreamBuffer vbo_{GL_ARRAY_BUFFER};
    gl::StreamBuffer ibo_{GL_ELEMENT_ARRAY_BUFFER};
    int drawn_ = 0;
};

}  // namespace vw
