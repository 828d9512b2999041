#pragma once
// Point and spot lights on opaque meshes, added per tile of the picture: each tile gets the
// lights whose reach covers part of it (up to shaders::kMaxLights, the strongest), and its
// pixels pay for those alone. A brake light thus costs a patch of road, not the road.
// The lights are added onto the picture before it is copied, each tile drawn at the far
// side of its lights' reach with the picture's depth, so that what lies beyond (the sky, the
// far ground behind a lamp) passes no pixel to the program.
#include <cstdint>
#include <string>

#include "platform/core/math.hpp"
#include "platform/render/gl.hpp"
#include "platform/render/light_set.hpp"
#include "platform/render/shaders.hpp"

namespace vw {

class GBuffer;
struct FrameView;

class LightTiles {
  public:
    static constexpr int kColumns = 16, kRows = 9;

    bool init(std::string& error);
    ~LightTiles();
    void draw(const FrameView& view, const LightSet& lights, const GBuffer& target);
    int lit_tiles() const { return lit_tiles_; }

  private:
    struct Program {
        GLuint id = 0;
        GLint surface = -1, far = -1, camera = -1, forward = -1, right = -1, up = -1,
              light_pos = -1, light_dir = -1, light_color = -1;
    };
    bool build(int lights, std::string& error);
    void bind(const Program& p, const FrameView& view) const;
    // Draws one tile with every program (dark, so the picture does not change): the
    // rasteriser compiles them on the first frame instead of mid-run.
    void warm_up(const FrameView& view);
    // Whether light i's sphere, or a spot light's cone, reaches into tile (x, y) at all.
    bool reaches_tile(const LightSet& lights, int i, int x, int y) const;
    // The part of the picture a light can reach, in tiles; false when none.
    // `farthest`: the view depth of the far side of its reach.
    bool tiles_of(const LightSet& lights, int i, const FrameView& view, int out[4],
                  float& farthest) const;
    // A view depth as the depth buffer keeps it (-1 to 1).
    static float clip_depth(const FrameView& view, float depth);
    // The rectangles' attributes from tile `first` of this frame's list.
    void point_at(int first) const;

    // The planes between tiles, world space, inside where the plane's value is positive:
    // columns_[x] is the left edge of column x (facing right), columns_[kColumns] the last
    // right edge (facing left), likewise for rows from the bottom.
    struct Plane {
        Vec3 n;
        float w;
        float at(Vec3 p) const { return n.dot(p) + w; }
    };
    Plane columns_[kColumns + 1], rows_[kRows + 1];

    Program programs_[shaders::kMaxLights + 1];  // by light count
    GLuint vao_ = 0;
    std::uint64_t masks_[kColumns * kRows] = {};
    int counts_[kColumns * kRows] = {};
    float farthest_[kColumns * kRows] = {};  // view depth beyond which none of them reaches
    // Tiles with the same lights draw together, as instances of one quad.
    struct Entry {
        std::uint64_t mask;
        int tile;
    };
    Entry order_[kColumns * kRows] = {};
    float rects_[kColumns * kRows][5] = {};  // x0, y0, x1, y1 in clip units; depth
    gl::StreamBuffer rect_buffer_{GL_ARRAY_BUFFER};
    LightSet::Packed packed_;
    LightSet::Packed dark_{};  // no light at all
    bool warm_ = false;
    std::string error_;
    int lit_tiles_ = 0;
};

}  // namespace vw
