/*
 * Declares the renderer's fields for reflection and lets one that names no model take its file
 * from an object above.
 */
#include "platform/render/model_renderer.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"

namespace vw {

VW_COMPONENT(ModelRenderer) {
    t.field("model", &ModelRenderer::model);
    t.field("node", &ModelRenderer::node);
    t.field("paint", &ModelRenderer::paint);
    t.field("alpha", &ModelRenderer::alpha).range(0, 1);
    t.field("detail", &ModelRenderer::detail);
}

}  // namespace vw

namespace vw {

void ModelRenderer::awake() {
    if (model) return;
    // Renderers above that have no file themselves are passed over, so a nested part still finds
    // the vehicle's.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (const ModelRenderer* up = t->game_object().get_component<ModelRenderer>())
            if (up->model) {
                model = up->model;
                // The same step as model_changed(), as the model has just changed.
                ++version_;
                return;
            }
}

}  // namespace vw
