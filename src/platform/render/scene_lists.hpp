#pragma once
// What there is to draw this frame, gathered in one pass over the engine's components.
// The lists keep their memory from frame to frame.
#include <vector>

namespace vw {

class Engine;
class Camera;
class MeshRenderer;
class ModelRenderer;
class BlobShadow;
class Light;
class TrailRenderer;
class LensFlare;
class RenderSettings;
class RenderQuality;

struct SceneLists {
    std::vector<Camera*> cameras;  // by depth, lowest first
    std::vector<MeshRenderer*> meshes;
    std::vector<ModelRenderer*> models;
    std::vector<BlobShadow*> blobs;
    std::vector<Light*> lights;
    std::vector<TrailRenderer*> trails;
    std::vector<LensFlare*> flares;
    RenderSettings* settings = nullptr;
    RenderQuality* quality = nullptr;

    void collect(const Engine& engine);
};

}  // namespace vw
