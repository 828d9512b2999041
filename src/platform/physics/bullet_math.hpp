#pragma once
// Conversions between the engine's math types and Bullet's (the float build). Internal to
// src/platform/physics/.
#include <btBulletDynamicsCommon.h>

#include "platform/core/math.hpp"
#include "platform/core/transform.hpp"

namespace vw::phys {

inline btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 to_vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat to_quat(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// A transform's world position and rotation (Bullet transforms carry no scale).
inline btTransform world_pose(const Transform& t) {
    return btTransform(bt(t.rotation()), bt(t.position()));
}

}  // namespace vw::phys
