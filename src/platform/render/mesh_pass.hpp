#pragma once
// Draws the MeshRenderers a camera sees: opaque ones grouped by mesh, one instanced draw
// per group, into the G-buffer (their point and spot lights come later, per tile); then the
// see-through ones from far to near, each with the lights that reach it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/draw_stats.hpp"
#include "platform/render/gl.hpp"
#include "platform/render/light_set.hpp"
#include "platform/render/matrix.hpp"

namespace vw {

class Camera;
class MeshCache;
class ModelCache;
class ShadowMap;
struct FrameView;
struct SceneLists;
struct SceneLook;

class MeshPass {
  public:
    // Builds the programs for unlit and singly lit draws now (the others on first use), so
    // that a driver that rejects the shaders says so at start.
    bool init(std::string& error);
    ~MeshPass();

    // Culls and sorts; call once per camera before draw_opaque and draw_transparent.
    // Without `details`, models marked as detail are left out.
    void prepare(const Camera& camera, const FrameView& view, const SceneLists& lists,
                 const LightSet& lights, MeshCache& cache, ModelCache& models, bool blobs,
                 bool details = true);
    // With `shadow`, the first sun is left out where the map is in shadow.
    void draw_opaque(const FrameView& view, const LightSet& lights, const SceneLook& look,
                     const MeshCache& cache, const ShadowMap* shadow = nullptr);
    // The opaque meshes that can cast a shadow inside the map's square into the map (after
    // prepare and the map's aim).
    void draw_shadow_casters(ShadowMap& map, const MeshCache& cache);
    void draw_transparent(const FrameView& view, const LightSet& lights, const SceneLook& look,
                          const MeshCache& cache);

    int draw_calls() const { return draw_calls_; }
    int instances() const { return static_cast<int>(opaque_.size() + transparent_.size()); }

  private:
    struct Instance {
        float row[3][4];  // world matrix rows
        float tint[4];
        float glow[4];       // emission; w: 1 when unlit
        float normal[3][3];  // normal matrix columns (the inverse transpose, up to scale)
        int mesh;
        float sort_key;        // distance from the camera
        std::uint64_t lights;  // the LightSet candidates that reach it
    };
    struct Program {
        GLuint id = 0;
        GLint view_proj = -1, camera = -1, forward = -1, far = -1, ambient = -1, sun_dir = -1,
              sun_color = -1, light_pos = -1, light_dir = -1, light_color = -1, fog = -1,
              fog_color = -1, shadow = -1, shadow_map = -1;
    };
    // Program numbers: a light count, shaders::kGBuffer, or these two with the shadow map.
    static constexpr int kShadowGBuffer = -3, kShadowUnlit = -4;
    void keep_unseen(const Mat4& m, int mesh, float radius, const FrameView& view);
    void add(const Mat4& m, const Color& tint, const Color& glow, bool unlit, int mesh,
             float radius, const FrameView& view, const LightSet& lights, bool transparent);
    static int slot(int lights) {
        return lights >= 0                   ? lights
               : lights == shaders::kGBuffer ? shaders::kMaxLights + 1
               : lights == shaders::kOpaque  ? shaders::kMaxLights + 4
                                             : shaders::kMaxLights - lights - 1;
    }
    bool build(int lights, std::string& error);
    const char* flat_label(int mesh) const;  // for the stats
    // Makes the program for `lights` lights (shaders::kGBuffer: opaque) current with this
    // frame's uniforms.
    void use(int lights);
    // `shadowed`: opaque meshes with the shadow map's programs.
    void draw(std::vector<Instance>& list, gl::StreamBuffer& buffer, const MeshCache& cache,
              bool opaque, bool shadowed = false);

    Program programs_[shaders::kMaxLights + 5];
    std::string error_;
    static constexpr int kNoProgram = -100;
    int current_ = kNoProgram;
    // This frame's uniforms, for whichever program is used.
    const FrameView* view_ = nullptr;
    const LightSet* lights_ = nullptr;
    const SceneLook* look_ = nullptr;
    const ShadowMap* shadow_ = nullptr;
    int blob_mesh_ = -1;  // a flat disc, one metre across
    // With the shadow map: the opaque meshes inside its square (which receive its shadows),
    // those of them that cast one, and the others (drawn without it, which spares their
    // pixels the lookups).
    std::vector<Instance> opaque_, transparent_, receivers_, casters_, unshadowed_;
    // Opaque meshes out of the camera's view but near enough to cast into the shadow map
    // (only their world matrix and mesh are kept).
    std::vector<Instance> unseen_;
    // By mesh, the nearest opaque instance this frame (kFar: none); grows with the meshes.
    std::vector<float> nearest_;
    static constexpr float kFar = 3.0e38f;
    gl::StreamBuffer caster_buffer_{GL_ARRAY_BUFFER};
    gl::StreamBuffer unshadowed_buffer_{GL_ARRAY_BUFFER};
    gl::StreamBuffer opaque_buffer_{GL_ARRAY_BUFFER};
    gl::StreamBuffer transparent_buffer_{GL_ARRAY_BUFFER};
    LightSet::Packed packed_;
    int draw_calls_ = 0;
    DrawStats stats_;
    const MeshCache* cache_ = nullptr;
    float pixels_per_metre_ = 1;  // at 1 m ahead: sizes on the screen, for the far meshes
    // VW_NO_FAR_MESHES draws every model's own mesh at any distance, to compare the two.
    bool far_meshes_ = true;
};

}  // namespace vw
