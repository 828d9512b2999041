#pragma once
// Where a UI element sits inside its parent's rect, in canvas units with y up:
//   the anchors mark a box inside the parent (0..1 of its width and height from its bottom
//   left); the element's size is that box's size plus size_delta; its pivot (0..1 of its own
//   rect) sits at anchored_position from the box's pivot point.
// The defaults fill the parent, and an element without a RectLayout does the same. The
// object's transform adds to this: its local position (x, y) moves the element in canvas
// units and its local scale scales it, and everything below it, about the pivot. Rotation
// is not applied to UI.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/draw_list.hpp"

namespace vw {

class RectLayout : public Component {
  public:
    Vec2 anchor_min{0, 0};
    Vec2 anchor_max{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position{};
    Vec2 size_delta{};
    // Multiplies the opacity of everything drawn here and below; at 0 pointers pass through.
    float alpha = 1;

    // This frame's layout, refreshed by the UI before the frame's updates and again before
    // drawing. rect(): canvas units in the parent's space (x, y its bottom left).
    // screen_rect(): window pixels from the top left, after scaling.
    const UiRect& rect() const { return rect_; }
    const UiRect& screen_rect() const { return screen_rect_; }
    Vec2 size() const { return {rect_.w, rect_.h}; }

  private:
    friend class UiLayout;
    UiRect rect_{};
    UiRect screen_rect_{};
};

struct Placement {
    UiRect rect;  // canvas units, bottom left
    Vec2 pivot;   // the pivot point, canvas units
};
// The rule above; `layout` may be null (fill the parent). `offset` is the transform's.
Placement place(const RectLayout* layout, const UiRect& parent, Vec2 offset);

}  // namespace vw
