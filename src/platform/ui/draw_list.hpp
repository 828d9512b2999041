#pragma once
// What the user interface draws this frame, in window pixels from the top left: textured,
// coloured quads in batches. The UI fills it (layout, canvases, the immediate-mode GUI);
// the renderer draws it over the 3D frame. Headless, it is filled and never drawn.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"

namespace vw {

// A picture in memory (a sprite, a font atlas). The renderer uploads it again whenever
// `version` changes.
struct UiImage {
    std::uint32_t id = 0;  // unique per image for the renderer's texture cache
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows from the top
    // Instead of rgba, for white shapes that only vary in coverage (a font atlas): width *
    // height bytes, drawn as white with that alpha, a quarter of the memory here and in GL.
    std::vector<std::uint8_t> alpha;
    std::uint32_t version = 1;
};

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct UiVertex {
    float x, y;  // pixels from the top left
    float u, v;
    std::uint8_t r, g, b, a;
};

struct UiBatch {
    const UiImage* image = nullptr;  // nullptr: plain colour
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
};

class UiDrawList {
  public:
    int width = 0, height = 0;  // target size in pixels
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;

    // Keeps the memory, so a steady frame allocates nothing.
    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // A quad; consecutive quads with the same image share a batch.
    void add_quad(const UiRect& r, const UiRect& uv, Color c, const UiImage* image);
    // A quad with free corners, in order around it; a triangle repeats its last corner.
    void add_quad_points(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                         Color c, const UiImage* image);
    // Everything in `other`, drawn after what is here.
    void append(const UiDrawList& other);
};

}  // namespace vw
