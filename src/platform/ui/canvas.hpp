#pragma once
// The root of a user interface: everything below it lays out in canvas units and is drawn
// over the 3D frame. With scale_with_screen_size the canvas keeps the size of its reference
// resolution, so a layout made for 1280x720 fits any window.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

VW_ENUM(CanvasScaleMode, constant_pixel_size, scale_with_screen_size);
// Canvases draw over the frame, in screen space; world-space canvases are not built.
VW_ENUM(CanvasRenderMode, overlay);

class Canvas : public Component {
  public:
    CanvasRenderMode render_mode = CanvasRenderMode::overlay;
    int sort_order = 0;  // higher draws over lower (and takes pointers first); ties by age
    CanvasScaleMode scale_mode = CanvasScaleMode::scale_with_screen_size;
    Vec2 reference_resolution{1280, 720};  // canvas units
    // 0 scales with the window's width, 1 with its height, in between a blend of the two.
    float match_width_or_height = 0.5f;
    float scale_factor = 1;  // constant_pixel_size: pixels per canvas unit

    // Pixels per canvas unit for a window of w x h pixels.
    float scale_for(int w, int h) const;

    // This frame's scale and size in canvas units (after the UI's first pass of a frame).
    float scale() const { return scale_; }
    Vec2 size() const { return size_; }

  private:
    friend class UiLayout;
    float scale_ = 1;
    Vec2 size_{};
};

}  // namespace vw
