#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
#include <string>

namespace vw::shaders {

// Vertex attribute locations of the mesh program.
enum MeshAttrib {
    kPosition = 0,
    kNormal,
    kColor,
    kEmission,
    kRow0,  // three rows of the instance's world matrix
    kRow1,
    kRow2,
    kTint,     // the material's colour
    kGlow,     // the material's emission; w: 1 when unlit
    kNormal0,  // three columns of the instance's normal matrix
    kNormal1,
    kNormal2,
};
inline constexpr int kMaxLights = 16;  // point and spot lights on one draw
// Programs are built for these light counts only, a draw's lights padded with dark ones up to
// the next: each program is compiled again by a software rasteriser the first time it draws,
// for up to seconds, so the fewer there are the sooner a run has met them all (and the
// renderer can meet them all while the scene loads).
inline constexpr int kLightVariants[] = {0, 1, 2, 4, 8, 16};
constexpr int light_variant(int lights) {
    for (int v : kLightVariants)
        if (v >= lights) return v;
    return kMaxLights;
}
inline constexpr int kMaxSuns = 2;  // directional lights, lit per vertex

// Meshes: for see-through draws lit by that many point and spot lights, and with -1 for
// opaque ones, which leave their lighting to the tiles.
inline constexpr int kGBuffer = -1;
// And with -2 for opaque ones where no lamp is in view: their colour alone, fog and all
// worked out per vertex, so each pixel interpolates three values and stores them.
inline constexpr int kOpaque = -2;
// `shadow`: the first sun is shadowed by the shadow map (u_shadow, u_shadow_map).
std::string mesh_vs(int lights, bool shadow = false);
std::string mesh_fs(int lights, bool shadow = false);
// A tile of the picture lit by that many lights (1 or more), added onto what is bound.
std::string tile_vs(int lights);
std::string tile_fs(int lights);
extern const char* const sky_vs;
extern const char* const sky_fs;
extern const char* const trail_vs;
extern const char* const trail_fs;
extern const char* const flare_vs;
extern const char* const flare_fs;
extern const char* const ui_vs;
extern const char* const ui_fs;
extern const char* const ui_plain_vs;
extern const char* const ui_plain_fs;

}  // namespace vw::shaders
