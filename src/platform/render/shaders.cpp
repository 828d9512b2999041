#include "platform/render/shaders.hpp"

#include <string>
#include <string_view>

namespace vw::shaders {

// The sun, ambient light and fog are worked out per vertex: exact on flat faces, which is
// most of what there is, and far cheaper per pixel on a software rasteriser, where every
// value handed from vertex to pixel costs. Point and spot lights are lit per pixel, so that
// a head light's pool on a two-triangle road looks right: opaque meshes (GBUFFER) leave
// their surface colour and normal for the light pass below; see-through ones add the
// lights that reach them here. Programs are compiled once per light count (LIGHTS) of
// kLightVariants, so the loops unroll and read every uniform at a fixed place.
// Fog: x is the mode (0 off, 1 linear, 2 exponential, 3 exponential squared).
// The point and spot lights both the transparent meshes and the lit tiles add up. Packed by
// LightSet::pack: w of each, 1 / range squared, the cosine at the cone's edge, and
// 1 / (the cosine where the cone is full - that at its edge).
const char* const point_lights_glsl = R"(uniform vec4 u_light_pos[LIGHTS];
uniform vec4 u_light_dir[LIGHTS];
uniform vec4 u_light_color[LIGHTS];
vec3 point_lights(vec3 world, vec3 n) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < LIGHTS; ++i) {
        vec4 lp = u_light_pos[i];
        vec3 d = lp.xyz - world;
        float d2 = dot(d, d);
        float q = d2 * lp.w;
        vec3 l = d * inversesqrt(max(d2, 1e-8));
        float att = max(1.0 - q, 0.0) / (1.0 + 25.0 * q);
        float t = clamp((dot(-l, u_light_dir[i].xyz) - u_light_dir[i].w) * u_light_color[i].w, 0.0, 1.0);
        att *= t * t * (3.0 - 2.0 * t);
        light += u_light_color[i].rgb * (att * max(dot(n, l), 0.0));
    }
    return light;
}
)";

const char* const mesh_vs_body = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_emission;
layout(location = 4) in vec4 a_row0;
layout(location = 5) in vec4 a_row1;
layout(location = 6) in vec4 a_row2;
layout(location = 7) in vec4 a_tint;
layout(location = 8) in vec4 a_glow;
layout(location = 9) in vec3 a_normal0;
layout(location = 10) in vec3 a_normal1;
layout(location = 11) in vec3 a_normal2;
uniform mat4 u_view_proj;
uniform vec3 u_camera;
uniform vec3 u_forward;  // the camera's
uniform vec3 u_ambient;
uniform vec4 u_sun_dir[2];    // where each sun shines
uniform vec4 u_sun_color[2];  // rgb times intensity; black when there is no such sun
uniform vec4 u_fog;
#ifdef SHADOW
uniform mat4 u_shadow;  // world to the sun's shadow map
out vec3 v_sun;
out vec3 v_shadow;
#endif
out vec3 v_rgb;    // lit by the suns, with emission
#ifdef OPAQUE
uniform vec3 u_fog_color;  // mixed in here: the pixels get the finished colour alone
#else
out float v_alpha;
out float v_clear;  // 1 where there is no fog, 0 where fog hides everything
#endif
#if LIGHTS > 0
out vec3 v_world;
#endif
#ifdef GBUFFER
uniform float u_far;
out float v_depth;  // along the camera's forward, 0 to 1 at the far plane
// The surface for lights added later: colour 5:6:5 and normal folded onto an octahedron,
// 8:8. Per triangle: colours are per part, and curved parts look faceted only where a lamp
// shines on them.
flat out highp uint v_surface;
#endif
#if LIGHTS > 0
out vec3 v_normal;
out vec3 v_albedo;
#endif
void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 world = vec3(dot(a_row0, p), dot(a_row1, p), dot(a_row2, p));
    vec3 n = normalize(mat3(a_normal0, a_normal1, a_normal2) * a_normal);
    vec4 albedo = a_color * a_tint;
    vec3 emission = a_emission.rgb + a_glow.rgb;
    bool unlit = a_glow.w > 0.5;
    vec3 lit = u_ambient;
    vec3 sun = u_sun_color[0].rgb * max(dot(n, -u_sun_dir[0].xyz), 0.0);
    lit += sun;
    lit += u_sun_color[1].rgb * max(dot(n, -u_sun_dir[1].xyz), 0.0);
    float dist = distance(world, u_camera);
    float k = u_fog.y * dist;
    float f = u_fog.x == 1.0 ? clamp((u_fog.w - dist) / max(u_fog.w - u_fog.z, 0.001), 0.0, 1.0)
                             : exp(-(u_fog.x == 3.0 ? k * k : k));
    f = u_fog.x == 0.0 ? 1.0 : f;
    v_rgb = (unlit ? albedo.rgb : albedo.rgb * lit) + emission;
#ifdef SHADOW
    // The share of the first sun's light a shadow takes (65 %) apart, for the pixel to add
    // back where the map sees the sun; the depth is moved towards the sun a little so that a
    // lit face does not shadow itself.
    v_sun = unlit ? vec3(0.0) : albedo.rgb * sun * 0.65;
    v_rgb -= v_sun;
    v_shadow = (u_shadow * vec4(world, 1.0)).xyz * 0.5 + vec3(0.5, 0.5, 0.5 - 0.0015);
#endif
#ifdef OPAQUE
    v_rgb = mix(u_fog_color, v_rgb, unlit ? 1.0 : f);
#ifdef SHADOW
    v_sun *= f;  // fogged as the rest (0 where unlit)
#endif
#else
    v_alpha = albedo.a;
    v_clear = unlit ? 1.0 : f;
#endif
#if LIGHTS > 0
    v_world = world;
#endif
#ifdef GBUFFER
    v_depth = dot(world - u_camera, u_forward) / u_far;
    uvec3 a = unlit ? uvec3(0u) : uvec3(round(clamp(albedo.rgb, 0.0, 1.0) * vec3(31.0, 63.0, 31.0)));
    vec3 o = n / (abs(n.x) + abs(n.y) + abs(n.z));
    vec2 f2 = o.z >= 0.0 ? o.xy : (1.0 - abs(o.yx)) * vec2(o.x >= 0.0 ? 1.0 : -1.0, o.y >= 0.0 ? 1.0 : -1.0);
    uvec2 q = uvec2(round(clamp(f2 * 0.5 + 0.5, 0.0, 1.0) * 255.0));
    v_surface = a.r << 27 | a.g << 21 | a.b << 16 | q.x << 8 | q.y;
#endif
#if LIGHTS > 0
    v_normal = n;
    v_albedo = unlit ? vec3(0.0) : albedo.rgb;
#endif
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

const char* const mesh_fs_body = R"(
precision highp float;
precision highp int;
#ifdef OPAQUE
in vec3 v_rgb;
out vec4 o_color;
#ifdef SHADOW
uniform highp sampler2DShadow u_shadow_map;
in vec3 v_sun;
in vec3 v_shadow;
// Outside the map's square the lookup reads its clear edge (or, beyond its depth, the
// clamped comparison passes): nothing there is shadowed.
void main() { o_color = vec4(v_rgb + v_sun * texture(u_shadow_map, v_shadow), 1.0); }
#else
void main() { o_color = vec4(v_rgb, 1.0); }
#endif
#else
in vec3 v_rgb;
in float v_alpha;
in float v_clear;
uniform vec3 u_fog_color;
#ifdef SHADOW
uniform highp sampler2DShadow u_shadow_map;
in vec3 v_sun;
in vec3 v_shadow;
// Outside the map's square the lookup reads its clear edge (or, beyond its depth, the
// clamped comparison passes): nothing there is shadowed.
vec3 shaded() { return v_rgb + v_sun * texture(u_shadow_map, v_shadow); }
#else
vec3 shaded() { return v_rgb; }
#endif
#ifdef GBUFFER
in float v_depth;
flat in highp uint v_surface;
layout(location = 0) out vec4 o_color;
layout(location = 1) out uvec2 o_surface;  // depth 24 bits and fog 8; the surface
void main() {
    o_color = vec4(mix(u_fog_color, shaded(), v_clear), 1.0);
    uint d = uint(clamp(v_depth, 0.0, 1.0) * 16777215.0);
    uint c = uint(clamp(v_clear, 0.0, 1.0) * 255.0 + 0.5);
    o_surface = uvec2(d << 8 | c, v_surface);
}
#else
#if LIGHTS > 0
in vec3 v_world;
in vec3 v_normal;
in vec3 v_albedo;
@point_lights
#endif
out vec4 o_color;
void main() {
    vec3 c = shaded();
#if LIGHTS > 0
    vec3 n = normalize(v_normal);
    c += v_albedo * point_lights(v_world, n);
#endif
    o_color = vec4(mix(u_fog_color, c, v_clear), v_alpha);
}
#endif
#endif
)";

// The point and spot lights of one tile of the picture, added onto it from the surfaces the
// opaque meshes left.
const char* const tile_vs_body = R"(
layout(location = 0) in vec4 a_rect;  // per instance, the tile in clip units: x0, y0, x1, y1
layout(location = 1) in float a_depth;  // where its lights end, as the depth buffer has it
uniform vec3 u_forward;  // the camera's axes, right and up scaled to the view's edges
uniform vec3 u_right;
uniform vec3 u_up;
out vec3 v_ray;  // from the camera through the pixel, 1 m along its forward
void main() {
    vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vec2 p = mix(a_rect.xy, a_rect.zw, c);
    v_ray = u_forward + u_right * p.x + u_up * p.y;
    gl_Position = vec4(p, a_depth, 1.0);
}
)";

const char* const tile_fs_body = R"(
precision highp float;
precision highp int;
uniform highp usampler2D u_surface;
uniform float u_far;
uniform vec3 u_camera;
in vec3 v_ray;
@point_lights
out vec4 o_color;
void main() {
    uvec2 s = texelFetch(u_surface, ivec2(gl_FragCoord.xy), 0).xy;
    float depth = float(int(s.x >> 8)) * (u_far / 16777215.0);
    vec3 world = u_camera + v_ray * depth;
    vec3 albedo = vec3(uvec3(s.y >> 27, (s.y >> 21) & 63u, (s.y >> 16) & 31u)) *
                  (float(s.x & 255u) / 255.0 / vec3(31.0, 63.0, 31.0));
    vec2 o = vec2(uvec2((s.y >> 8) & 255u, s.y & 255u)) / 127.5 - 1.0;
    vec3 n = vec3(o, 1.0 - abs(o.x) - abs(o.y));
    float t = max(-n.z, 0.0);
    n.xy += vec2(n.x >= 0.0 ? -t : t, n.y >= 0.0 ? -t : t);
    n = normalize(n);
    o_color = vec4(albedo * point_lights(world, n), 1.0);
}
)";

namespace {
// lights < 0: the opaque meshes' program.
std::string with_lights(int lights, const char* body) {
    std::string s =
        lights == kOpaque
            ? std::string("#version 300 es\n#define LIGHTS 0\n#define OPAQUE 1\n") + body
        : lights < 0 ? std::string("#version 300 es\n#define LIGHTS 0\n#define GBUFFER 1\n") + body
                     : "#version 300 es\n#define LIGHTS " + std::to_string(lights) + "\n" + body;
    constexpr std::string_view marker = "@point_lights\n";
    if (std::size_t at = s.find(marker); at != std::string::npos)
        s.replace(at, marker.size(), point_lights_glsl);
    return s;
}
}  // namespace

std::string mesh_vs(int lights, bool shadow) {
    std::string s = with_lights(lights, mesh_vs_body);
    if (shadow) s.insert(s.find('\n') + 1, "#define SHADOW 1\n");
    return s;
}
std::string mesh_fs(int lights, bool shadow) {
    std::string s = with_lights(lights, mesh_fs_body);
    if (shadow) s.insert(s.find('\n') + 1, "#define SHADOW 1\n");
    return s;
}
std::string tile_vs(int lights) {
    return with_lights(lights, tile_vs_body);
}
std::string tile_fs(int lights) {
    return with_lights(lights, tile_fs_body);
}

// Bands across the view above the horizon, at the far plane, drawn where nothing else was;
// the colour is worked out at their corners, which is as good as per pixel for a gradient
// this gentle and spares the pixels the work.
const char* const sky_vs = R"(#version 300 es
uniform mat4 u_inv_view_proj;
uniform vec3 u_camera;
uniform vec3 u_sky;
uniform vec3 u_horizon;
uniform float u_bands;
uniform float u_bottom;  // clip y of the horizon's lowest point on the picture
out vec3 v_color;
void main() {
    float t = float(gl_VertexID >> 1) / u_bands;
    vec2 q = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, mix(u_bottom, 1.0, t));
    vec4 w = u_inv_view_proj * vec4(q, 1.0, 1.0);
    float h = clamp(normalize(w.xyz / w.w - u_camera).y * 2.0, 0.0, 1.0);
    v_color = mix(u_horizon, u_sky, sqrt(h));
    gl_Position = vec4(q, 1.0, 1.0);
}
)";

const char* const sky_fs = R"(#version 300 es
precision mediump float;
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

const char* const trail_vs = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_proj;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

const char* const trail_fs = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// A quad around a light's place, sized in the picture rather than the world.
const char* const flare_vs = R"(#version 300 es
layout(location = 0) in vec3 a_center;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec2 a_size;
layout(location = 3) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec4 c = u_view_proj * vec4(a_center, 1.0);
    c.xy += a_corner * a_size * c.w;
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = c;
}
)";

const char* const flare_fs = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    float r = length(v_corner);
    float glow = pow(max(1.0 - r, 0.0), 2.5);
    float streak = exp(-abs(v_corner.y) * 40.0) * max(1.0 - abs(v_corner.x), 0.0) * 0.6;
    o_color = vec4(v_color.rgb * (glow + streak) * v_color.a, 1.0);
}
)";

const char* const ui_vs = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_proj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_proj * vec4(a_position, 0.0, 1.0);
}
)";

const char* const ui_fs = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// Quads of plain colour (panels, buttons, bars): most of the interface's pixels, spared the
// texture lookup, which is most of a pixel's cost on a software rasteriser.
const char* const ui_plain_vs = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec4 a_color;
uniform mat4 u_proj;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_proj * vec4(a_position, 0.0, 1.0);
}
)";

const char* const ui_plain_fs = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

}  // namespace vw::shaders
