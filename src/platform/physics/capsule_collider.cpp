/*
 * Builds a capsule for Bullet from the settings and the object's world scale.
 */
#include "platform/physics/capsule_collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.hpp"
#include "platform/physics/shape_data.hpp"

namespace vw {

void CapsuleCollider::build_shape(phys::ShapeData& out, Vec3 scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    const float along = s[axis];
    // The larger cross scale keeps the section round: scale (2, 1, 3) along y gives radius 0.5 * 3
    // = 1.5.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = radius * across;
    // Half of the straight part between the caps. With the numbers above, 0.5 * 2 * 1 - 1.5 is
    // below zero, so 0 leaves a sphere.
    phys::make_capsule(out, r, std::max(0.0f, 0.5f * height * along - r), axis);
}

void CapsuleCollider::shape_key(phys::ShapeKey& key) const {
    key.values = {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
}

VW_COMPONENT(CapsuleCollider) {
    t.field("is_trigger", &CapsuleCollider::is_trigger);
    t.field("center", &CapsuleCollider::center);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
}

}  // namespace vw
