#pragma once
// Exact ray tests against the world's shapes, done in the shape's own frame. Cheaper than
// Bullet's general ray test (which runs a convex cast per shape) and, like a game expects,
// a ray that starts inside a solid shape does not hit it. Internal to src/platform/physics/.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/shape_data.hpp"

namespace vw::phys {

// `dir` is a unit vector. On a hit within max_distance: true, with the distance and the
// surface normal (facing the ray), both in the shape's frame.
bool ray_shape(const ShapeData& shape, const btVector3& from, const btVector3& dir,
               float max_distance, float& distance, btVector3& normal);

}  // namespace vw::phys
