/*
 * Registers under their data names the fields that describe a mesh, leaving out the version and
 * cache slot.
 */
#include "platform/render/mesh_renderer.hpp"

namespace vw {

VW_STRUCT(MeshPart) {
    t.field("shape", &MeshPart::shape);
    t.field("position", &MeshPart::position);
    t.field("rotation", &MeshPart::rotation);
    t.field("size", &MeshPart::size);
    t.field("color", &MeshPart::color);
    t.field("emission", &MeshPart::emission);
}

VW_COMPONENT(MeshRenderer) {
    // A plain member pointer bypasses mesh_changed(), so run-time writes through it need that
    // call.
    t.field("shape", &MeshRenderer::shape);
    t.field("size", &MeshRenderer::size);
    t.field("parts", &MeshRenderer::parts);
    t.field("material", &MeshRenderer::material);
}

}  // namespace vw
