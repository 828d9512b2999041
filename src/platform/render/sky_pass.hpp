#pragma once
// The sky's gradient behind everything drawn, at the far plane where the depth buffer is
// still clear, and only above the horizon: below it the sky is the horizon's colour, which
// the picture was cleared to.
#include <string>

#include "platform/render/gl.hpp"

namespace vw {

struct Color;
struct FrameView;

class SkyPass {
  public:
    bool init(std::string& error);
    ~SkyPass();
    void draw(const FrameView& view, const Color& overhead, const Color& horizon);

  private:
    GLuint program_ = 0, vao_ = 0;
    GLint u_inv_view_proj_ = -1, u_camera_ = -1, u_sky_ = -1, u_horizon_ = -1, u_bands_ = -1,
          u_bottom_ = -1;
};

}  // namespace vw
