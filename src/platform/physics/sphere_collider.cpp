/*
 * Turns a sphere's radius, centre and object scale into a collision shape and a comparison key,
 * and describes its fields for reflection.
 */
#include "platform/physics/sphere_collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.hpp"
#include "platform/physics/shape_data.hpp"

namespace vw {

void SphereCollider::build_shape(phys::ShapeData& out, Vec3 scale) const {
    // The shape stays a sphere under uneven scale: (1, -3, 2) multiplies the radius by 3.
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    phys::make_sphere(out, radius * s);
}

void SphereCollider::shape_key(phys::ShapeKey& key) const {
    key.values = {center.x, center.y, center.z, radius};
}

VW_COMPONENT(SphereCollider) {
    t.field("is_trigger", &SphereCollider::is_trigger);
    t.field("center", &SphereCollider::center);
    t.field("radius", &SphereCollider::radius);
}

}  // namespace vw
