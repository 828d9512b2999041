#include "platform/render/scene_lists.hpp"

#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/lens_flare.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_renderer.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/trail_renderer.hpp"

namespace vw {

void SceneLists::collect(const Engine& engine) {
    cameras.clear();
    meshes.clear();
    models.clear();
    blobs.clear();
    lights.clear();
    trails.clear();
    flares.clear();
    settings = nullptr;
    quality = nullptr;
    // Comparing registered types is a pointer test; a cast per component per type would
    // cost far more over thousands of components.
    const TypeInfo* camera_t = &type_of<Camera>();
    const TypeInfo* mesh_t = &type_of<MeshRenderer>();
    const TypeInfo* model_t = &type_of<ModelRenderer>();
    const TypeInfo* blob_t = &type_of<BlobShadow>();
    const TypeInfo* light_t = &type_of<Light>();
    const TypeInfo* trail_t = &type_of<TrailRenderer>();
    const TypeInfo* flare_t = &type_of<LensFlare>();
    const TypeInfo* settings_t = &type_of<RenderSettings>();
    const TypeInfo* quality_t = &type_of<RenderQuality>();
    for (Component* c : engine.components()) {
        if (!c || !c->is_active_and_enabled()) continue;
        const TypeInfo* t = &c->type();
        if (t == mesh_t)
            meshes.push_back(static_cast<MeshRenderer*>(c));
        else if (t == model_t)
            models.push_back(static_cast<ModelRenderer*>(c));
        else if (t == blob_t)
            blobs.push_back(static_cast<BlobShadow*>(c));
        else if (t == light_t)
            lights.push_back(static_cast<Light*>(c));
        else if (t == trail_t)
            trails.push_back(static_cast<TrailRenderer*>(c));
        else if (t == camera_t)
            cameras.push_back(static_cast<Camera*>(c));
        else if (t == flare_t)
            flares.push_back(static_cast<LensFlare*>(c));
        else if (t == settings_t && !settings)
            settings = static_cast<RenderSettings*>(c);
        else if (t == quality_t && !quality)
            quality = static_cast<RenderQuality*>(c);
    }
    // By depth, ties in creation order; an insertion sort, as there are few cameras and a
    // stable sort would want memory of its own every frame.
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j - 1]->depth > cameras[j]->depth; --j)
            std::swap(cameras[j - 1], cameras[j]);
}

}  // namespace vw
