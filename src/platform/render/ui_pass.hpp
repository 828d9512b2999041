#pragma once
// Draws the frame's UiDrawList over the picture, in window pixels. Images are uploaded as
// textures when first seen and again whenever their version changes.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/render/gl.hpp"

namespace vw {

class UiDrawList;
struct UiImage;

class UiPass {
  public:
    bool init(std::string& error);
    ~UiPass();
    // `width` x `height`: the pixels drawn to.
    void draw(const UiDrawList& list, int width, int height);

  private:
    GLuint texture_for(const UiImage& image);

    struct Texture {
        GLuint id = 0;
        std::uint32_t version = 0;
    };
    GLuint program_ = 0, vao_ = 0, white_ = 0;
    GLint u_proj_ = -1, u_texture_ = -1;
    std::unordered_map<std::uint32_t, Texture> textures_;
    gl::StreamBuffer vbo_{GL_ARRAY_BUFFER};
    gl::StreamBuffer ibo_{GL_ELEMENT_ARRAY_BUFFER};
};

}  // namespace vw
