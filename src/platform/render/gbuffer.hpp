#pragma once
// Where a camera's world is drawn: the picture, and beside it each pixel's surface (its
// depth, colour and normal, packed in 8 bytes so the light pass reads it in one fetch), so that
// point and spot lights can be added afterwards only where they reach, instead of by every pixel of
// every mesh they touch. At a render scale below 1 it is that fraction of the window, stretched
// onto the window at the end.
#include "platform/core/math.hpp"
#include "platform/render/gl.hpp"

namespace vw {

class GBuffer {
  public:
    ~GBuffer();
    // (Re)makes the buffers at this size; false when the driver cannot.
    bool resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Opaque meshes: all three pictures and depth.
    void bind_scene();
    // Sky, see-through meshes, trails, flares: the picture only, depth tested.
    void bind_picture();
    // Lights: the picture, with depth to test against; the surfaces are read as a texture.
    void bind_lights();
    // Clears what is asked. (A background drawn over the empty pixels clears the picture and
    // surfaces there for less: only depth needs a clear then.)
    void clear(const Color* picture, bool surfaces, bool depth);
    // Copies (stretches) the picture onto the window's framebuffer and binds that, its
    // viewport the whole window;
    // `smooth`: filtered, else each window pixel takes the nearest of the picture's.
    void present(int window_width, int window_height, bool smooth);

    GLuint picture_texture() const { return picture_; }
    // RG32UI: x the depth along the camera's forward (24 bits of the far plane's) and how
    // much fog lets through (8 bits); y colour (5:6:5) and normal (8:8, octahedral). 0, 0
    // where there is no surface.
    GLuint surface_texture() const { return surface_; }

  private:
    void release();
    GLuint scene_fbo_ = 0, light_fbo_ = 0;
    GLuint picture_ = 0, surface_ = 0, depth_ = 0;  // depth is a renderbuffer
    int width_ = 0, height_ = 0;
};

}  // namespace vw
