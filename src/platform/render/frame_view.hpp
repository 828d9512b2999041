#pragma once
// One camera's view for one frame: matrices, place, the frustum for culling, and the
// scene's look (fog, sky, ambient) as the passes need them.
#include "platform/core/math.hpp"
#include "platform/render/matrix.hpp"
#include "platform/render/render_settings.hpp"

namespace vw {

class Camera;
class RenderSettings;
class RenderQuality;

struct SceneLook {
    Color sky{0.32f, 0.52f, 0.86f, 1};
    Color horizon{0.74f, 0.84f, 0.94f, 1};
    Color ambient{0.35f, 0.37f, 0.42f, 1};
    float fog[4] = {0, 0, 0, 0};  // mode (0 off), density, start, end
    Color fog_color{};
    float render_scale = 1;
    float draw_distance = 0;
    int max_lights = 64;  // point and spot lights per camera
    ShadowQuality shadows = ShadowQuality::blob;
    bool details = true;  // draw the models marked as detail

    // Defaults when null; the quality level, when there is one, caps the scene's values.
    // `software`: the GL driver rasterises on the CPU (the quality level's software scale).
    static SceneLook of(const RenderSettings* settings, const RenderQuality* quality = nullptr,
                        bool software = false);
};

struct FrameView {
    Mat4 view, projection, view_proj, inverse_view_proj;
    Vec3 position;
    Vec3 forward;
    Vec3 right, up;  // the camera's, scaled to reach the view's edges at 1 m ahead
    float far = 1000;
    int width = 1, height = 1;  // pixels of the target drawn to

    FrameView(const Camera& camera, float draw_distance, int width, int height);
    // Whether a sphere is at least partly inside the view.
    bool sees(Vec3 centre, float radius) const;

  private:
    float planes_[6][4];
};

}  // namespace vw
