#pragma once
// The one header that brings in OpenGL ES 3.0. Only files in platform/render include it.
#include <GLES3/gl3.h>

#include <string>

namespace vw::gl {

// A compiled and linked program; 0 when it failed (the reason in `error`).
GLuint build_program(const char* vertex_source, const char* fragment_source, std::string& error);

// Sampling of the bound 2D texture: one filter both ways, clamped at the edges (every
// texture of ours is a picture or a buffer, never a repeating pattern).
void set_clamped_sampling(GLint filter);

// Buffers that grow as needed and never shrink, re-filled every frame.
class StreamBuffer {
  public:
    explicit StreamBuffer(GLenum target) : target_(target) {}
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Binds the buffer and replaces its contents.
    void upload(const void* data, std::size_t bytes);
    GLuint id() const { return id_; }

  private:
    GLenum target_;
    GLuint id_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace vw::gl
