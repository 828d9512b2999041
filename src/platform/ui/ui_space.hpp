#pragma once
// Canvas space and screen space. A UI element lays out in canvas units with y up from the
// bottom left (as the world and camera viewports do); the screen is pixels with y down from
// the window's top left (as the draw list, pointers and the immediate-mode GUI are).
#include <algorithm>

#include "platform/core/math.hpp"
#include "platform/ui/draw_list.hpp"

namespace vw {

// Where an element's canvas coordinates land on the screen:
//   screen = (origin.x + scale.x * p.x, origin.y - scale.y * p.y)
struct UiSpace {
    Vec2 origin{};
    Vec2 scale{1, 1};

    Vec2 point_to_screen(Vec2 p) const {
        return {origin.x + scale.x * p.x, origin.y - scale.y * p.y};
    }
    // A rect in canvas units (x, y its bottom left) as pixels (x, y its top left).
    UiRect to_screen(const UiRect& r) const {
        Vec2 a = point_to_screen(Vec2{r.x, r.y}), b = point_to_screen(Vec2{r.x + r.w, r.y + r.h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // The space of a child scaled by `s` about `pivot` (canvas units).
    UiSpace scaled_about(Vec2 pivot, Vec2 s) const {
        return {
            {origin.x + scale.x * pivot.x * (1 - s.x), origin.y - scale.y * pivot.y * (1 - s.y)},
            {scale.x * s.x, scale.y * s.y}};
    }
};

inline bool contains(const UiRect& r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

}  // namespace vw
