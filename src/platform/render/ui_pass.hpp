#pragma once
// Draws the frame's UiDrawList over the picture, in window pixels. Images are uploaded as
// textures when first seen and again whenever their version changes.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/gl.hpp"
#include "platform/ui/draw_list.hpp"

namespace vw {

class UiPass {
  public:
    bool init(std::string& error);
    ~UiPass();
    // `width` x `height`: the pixels drawn to.
    void draw(const UiDrawList& list, int width, int height);
    // A picture of the UI alone (a menu) onto the window: kept in a picture of its own, of
    // which only the part that changed since the last draw() of this kind is drawn again
    // (a countdown's digits), then copied onto the window. Remembers the list as remember().
    void draw_alone(const UiDrawList& list, int width, int height);
    // Keeps what `list` at that size drew, for same_as_drawn(): only a picture of the UI
    // alone (a menu) is ever held, so only such a frame needs remembering.
    void remember(const UiDrawList& list, int width, int height);
    // Whether `list` (nullptr: never) at that size would draw what was last remembered:
    // the same quads, the same images at the same versions.
    bool same_as_drawn(const UiDrawList* list, int width, int height) const;
    // Forgets the last draw (a frame with no UI, or one drawn over something else).
    void forget_drawn();

  private:
    GLuint texture_for(const UiImage& image);
    // Whether `image` (nullptr: plain colour) covers what is under it wherever it is drawn.
    bool opaque(const UiImage* image) const;
    // The list's quads less those hidden under an opaque quad drawn after them, into
    // kept_indices_ and kept_batches_. A menu is mostly panels over full-window pictures:
    // on a software rasteriser every pixel drawn and then covered costs a core's time.
    void keep_visible(const UiDrawList& list);

    struct DrawnBatch {
        std::uint32_t image, version, first_index, index_count;  // image: its id, 0 for none
        bool operator==(const DrawnBatch&) const = default;
    };
    static DrawnBatch drawn(const UiBatch& batch);
    // The part of the list's picture (in its own pixels) that differs from the remembered
    // one; false when the lists differ in their make-up and the whole must be drawn.
    bool changed_part(const UiDrawList& list, int width, int height, UiRect& part) const;
    bool ensure_picture(int width, int height);
    GLuint picture_fbo_ = 0, picture_tex_ = 0;
    int picture_w_ = 0, picture_h_ = 0;
    // The last draw(), kept to tell an unchanged picture (a menu sitting idle).
    std::vector<UiVertex> drawn_vertices_;
    std::vector<std::uint32_t> drawn_indices_;
    std::vector<DrawnBatch> drawn_batches_;
    int drawn_size_[4] = {-1, -1, -1, -1};  // window, then the list's own

    struct Texture {
        GLuint id = 0;
        std::uint32_t version = 0;
        bool opaque = false;  // every pixel's alpha is full
    };
    std::vector<std::uint32_t> kept_indices_;
    std::vector<UiBatch> kept_batches_;
    struct Cover {
        UiRect rect;
        float through;  // the share of what is under it that shows: 0 when opaque
    };
    std::vector<Cover> covers_;  // quads met so far, walking from the last one
    GLuint program_ = 0, plain_program_ = 0, vao_ = 0;
    GLint u_proj_ = -1, u_texture_ = -1, u_plain_proj_ = -1;
    std::unordered_map<std::uint32_t, Texture> textures_;
    gl::StreamBuffer vbo_{GL_ARRAY_BUFFER};
    gl::StreamBuffer ibo_{GL_ELEMENT_ARRAY_BUFFER};
};

}  // namespace vw
