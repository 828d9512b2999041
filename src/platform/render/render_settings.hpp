#pragma once
// A scene's look: sky, ambient light and fog, and the two knobs that keep weak devices
// smooth: the render scale (the world is drawn at that fraction of the window's
// resolution and scaled up; the UI stays sharp) and the draw distance. The first active
// one in the loaded scenes counts; without one, the defaults below.
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

VW_ENUM(FogMode, linear, exponential, exponential_squared);

class RenderSettings : public Component {
  public:
    Color sky_color{0.32f, 0.52f, 0.86f, 1};      // overhead
    Color horizon_color{0.74f, 0.84f, 0.94f, 1};  // at and below the horizon
    Color ambient_color{0.35f, 0.37f, 0.42f, 1};  // light from everywhere

    bool fog = false;
    FogMode fog_mode = FogMode::linear;
    Color fog_color{0.62f, 0.70f, 0.80f, 1};
    float fog_density = 0.01f;  // per metre, exponential modes
    float fog_start = 50;       // metres, linear mode
    float fog_end = 400;        // metres, linear mode

    float render_scale = 1;   // 0.25..1
    float draw_distance = 0;  // metres; 0: as far as each camera sees
};

VW_ENUM(QualityLevel, low, medium, high);
// How objects shade the ground: not at all, a soft dark patch under each (BlobShadow), or
// the sun's real shadows near the camera (a shadow map).
VW_ENUM(ShadowQuality, none, blob, map);

// Whether a GL_RENDERER string names a driver that draws on the CPU (Mesa's llvmpipe and
// softpipe, SwiftShader, ...).
bool is_software_rasteriser(std::string_view gl_renderer);

// What one quality level allows: the renderer takes the lower render scale and the nearer
// draw distance of this and the scene's look, and lights no more than max_lights point and
// spot lights per camera (the strongest and nearest).
struct QualityLimits {
    float render_scale = 1;   // 0.25..1
    float draw_distance = 0;  // metres; 0: no limit
    int max_lights = 64;      // 0..64
    // In place of render_scale where the GL driver rasterises on the CPU: every pixel
    // of the world costs a core's time there, and the UI stays sharp either way.
    float software_render_scale = 1;  // 0.25..1
    ShadowQuality shadows = ShadowQuality::blob;
    bool details = true;  // false: models marked `detail` (small props) are left out
};

// The player's quality level, kept on an object that lives through every scene. The first
// active one counts; without one, nothing is limited. The lists hold one value per level,
// low first.
class RenderQuality : public Component {
  public:
    // Low: the world at half the window's resolution, nearer, with few lamps, blob
    // shadows and without the props marked as detail. Medium: full resolution, farther, blob
    // shadows. High: full resolution, as far as the camera sees, every lamp and the sun's real
    // shadows.
    QualityLevel level = QualityLevel::high;
    std::vector<float> render_scales{0.5f, 1.0f, 1.0f};
    std::vector<float> draw_distances{220, 450, 0};
    std::vector<int> max_lights{6, 20, 64};
    // Where the GL driver is a software rasteriser; empty: render_scales there too.
    std::vector<float> software_render_scales{0.5f, 1.0f, 1.0f};
    std::vector<ShadowQuality> shadows{ShadowQuality::blob, ShadowQuality::blob,
                                       ShadowQuality::map};
    std::vector<int> details{0, 1, 1};  // 1: the props marked as detail are drawn

    // The limits of `level`; a list too short for it limits nothing there.
    QualityLimits limits() const;
};

}  // namespace vw
