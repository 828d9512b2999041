#pragma once
// A view of the world. Cameras draw in order of `depth` (higher over lower); the renderer
// tells each one the size it draws to every frame, so world-to-viewport conversions match
// the picture. Without a window (headless) a camera assumes 1280x720.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"
#include "platform/render/matrix.hpp"

namespace vw {

// What a camera draws before the world: the scene's sky, its background colour, nothing
// but a fresh depth buffer (an overlay camera), or nothing at all.
VW_ENUM(CameraClear, sky, solid_color, depth_only, nothing);

class Camera : public Component {
  public:
    float field_of_view = 60;  // vertical, degrees (1..179)
    float near_clip = 0.3f;    // metres
    float far_clip = 1000;     // metres; the scene's draw distance may shorten it
    CameraClear clear_flags = CameraClear::sky;
    Color background{0.19f, 0.30f, 0.47f, 1};  // for solid_color
    int depth = 0;
    LayerMask culling_mask{0xffffffffu};  // layers this camera draws
    bool flare_layer = true;              // draws the lens flares of lights

    // Pixels the camera draws to. Set by the renderer every frame.
    int pixel_width = 1280;
    int pixel_height = 720;
    float aspect() const;

    Mat4 view_matrix() const;
    // The far plane used is `far_limit` when that is shorter (the draw distance).
    Mat4 projection_matrix(float far_limit = 0) const;

    // x and y from 0 to 1 across the view from its bottom left, z the distance in metres in
    // front of the camera (negative behind it).
    Vec3 world_to_viewport_point(Vec3 world) const;
    // The same in pixels from the bottom left.
    Vec3 world_to_screen_point(Vec3 world) const;
    // The world point at viewport (x, y) and z metres in front of the camera.
    Vec3 viewport_to_world_point(Vec3 viewport) const;
};

}  // namespace vw
