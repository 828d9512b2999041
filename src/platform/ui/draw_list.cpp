#include "platform/ui/draw_list.hpp"

#include <algorithm>

namespace vw {

void UiDrawList::add_quad(const UiRect& r, const UiRect& uv, Color c, const UiImage* image) {
    auto byte = [](float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f); };
    std::uint8_t cr = byte(c.r), cg = byte(c.g), cb = byte(c.b), ca = byte(c.a);
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({r.x, r.y, uv.x, uv.y, cr, cg, cb, ca});
    vertices.push_back({r.x + r.w, r.y, uv.x + uv.w, uv.y, cr, cg, cb, ca});
    vertices.push_back({r.x + r.w, r.y + r.h, uv.x + uv.w, uv.y + uv.h, cr, cg, cb, ca});
    vertices.push_back({r.x, r.y + r.h, uv.x, uv.y + uv.h, cr, cg, cb, ca});
    if (batches.empty() || batches.back().image != image)
        batches.push_back({image, static_cast<std::uint32_t>(indices.size()), 0});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    batches.back().index_count += 6;
}

}  // namespace vw
