/*
 * Registers the layout fields and, in place, works out one element's rect and pivot point from its
 * parent's rect, storing nothing, so a parent has to be placed before its children.
 */
#include "platform/ui/rect_layout.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(RectLayout) {
    t.field("anchor_min", &RectLayout::anchor_min);
    t.field("anchor_max", &RectLayout::anchor_max);
    t.field("pivot", &RectLayout::pivot);
    t.field("anchored_position", &RectLayout::anchored_position);
    t.field("size_delta", &RectLayout::size_delta);
    t.field("alpha", &RectLayout::alpha).range(0, 1);
}

Placement place(const RectLayout* l, const UiRect& parent, Vec2 offset) {
    if (!l) {
        Vec2 c{parent.x + parent.w / 2 + offset.x, parent.y + parent.h / 2 + offset.y};
        return {{parent.x + offset.x, parent.y + offset.y, parent.w, parent.h}, c};
    }
    float x0 = parent.x + l->anchor_min.x * parent.w, x1 = parent.x + l->anchor_max.x * parent.w;
    float y0 = parent.y + l->anchor_min.y * parent.h, y1 = parent.y + l->anchor_max.y * parent.h;
    float w = x1 - x0 + l->size_delta.x, h = y1 - y0 + l->size_delta.y;
    // In a parent 200 wide at x 0, with both anchors at 0.5, pivot 0, size_delta 50 and
    // anchored_position 10, the pivot lands at 110 and the rect spans 110 to 160.
    Vec2 pivot{x0 + (x1 - x0) * l->pivot.x + l->anchored_position.x + offset.x,
               y0 + (y1 - y0) * l->pivot.y + l->anchored_position.y + offset.y};
    return {{pivot.x - l->pivot.x * w, pivot.y - l->pivot.y * h, w, h}, pivot};
}

}  // namespace vw
