/*
 * Collects quads into shared vertex, index and batch arrays. Both quad calls end in
 * add_quad_points, which adds four vertices and six indices and then lengthens the last batch or
 * opens a new one; append copies a whole other list behind this one. Batches stay in drawing
 * order, and each covers one unbroken run of indices.
 */
#include "platform/ui/draw_list.hpp"

#include <algorithm>

namespace vw {

namespace {
std::uint8_t byte(float f) {
    return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f);
}
}  // namespace

void UiDrawList::add_quad(const UiRect& r, const UiRect& uv, Color c, const UiImage* image) {
    add_quad_points(
        {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h}, Vec2{r.x, r.y + r.h}},
        {Vec2{uv.x, uv.y}, Vec2{uv.x + uv.w, uv.y}, Vec2{uv.x + uv.w, uv.y + uv.h},
         Vec2{uv.x, uv.y + uv.h}},
        c, image);
}

void UiDrawList::add_quad_points(const std::array<Vec2, 4>& p, const std::array<Vec2, 4>& uv,
                                 Color c, const UiImage* image) {
    std::uint8_t cr = byte(c.r), cg = byte(c.g), cb = byte(c.b), ca = byte(c.a);
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, cr, cg, cb, ca});
    // Only the last batch may grow: joining an earlier one would change what is drawn over what.
    if (batches.empty() || batches.back().image != image)
        batches.push_back({image, static_cast<std::uint32_t>(indices.size()), 0});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    batches.back().index_count += 6;
}

void UiDrawList::append(const UiDrawList& other) {
    // Taken before the insert, because the other list's indices count from its own first vertex:
    // with 8 vertices here, its index 2 becomes 10.
    auto base = static_cast<std::uint32_t>(vertices.size());
    auto first = static_cast<std::uint32_t>(indices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
    for (const UiBatch& b : other.batches) {
        if (!batches.empty() && batches.back().image == b.image &&
            batches.back().first_index + batches.back().index_count == first + b.first_index)
            batches.back().index_count += b.index_count;
        else
            batches.push_back({b.image, first + b.first_index, b.index_count});
    }
}

}  // namespace vw
