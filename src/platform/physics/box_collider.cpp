/*
 * Gives the collider base its box shape and key, and registers the fields by name.
 */
#include "platform/physics/box_collider.hpp"

#include <cmath>

#include "platform/core/reflect.hpp"
#include "platform/physics/bullet_math.hpp"
#include "platform/physics/shape_data.hpp"

namespace vw {

// Half sizes are passed on: size (2, 1, 4) at scale 1 gives (1, 0.5, 2).
void BoxCollider::build_shape(phys::ShapeData& out, Vec3 scale) const {
    phys::make_box(out, phys::bt(size.scaled(scale)) * 0.5f);
}

void BoxCollider::shape_key(phys::ShapeKey& key) const {
    key.values = {center.x, center.y, center.z, size.x, size.y, size.z};
}

VW_COMPONENT(BoxCollider) {
    t.field("is_trigger", &BoxCollider::is_trigger);
    t.field("center", &BoxCollider::center);
    t.field("size", &BoxCollider::size);
}

}  // namespace vw
