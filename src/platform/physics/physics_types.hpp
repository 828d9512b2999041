#pragma once
// Value types of the physics API: force modes, rigid-body locks and ray-cast hits.
#include <cstdint>

#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// How add_force and add_torque read their vector.
enum class ForceMode {
    Force,           // N (or N·m), spread over the next physics step; heavier bodies react less
    Acceleration,    // m/s² (or rad/s²) over the next physics step, whatever the mass
    Impulse,         // N·s (or N·m·s), applied at once
    VelocityChange,  // m/s (or rad/s), applied at once, whatever the mass
};

// Locks per world axis. Scene data lists them: "constraints": ["FreezePositionX",
// "FreezeRotation"]. The combined names stand for their three axes.
VW_ENUM(RigidbodyConstraints, None = 0, FreezePositionX = 2, FreezePositionY = 4,
        FreezePositionZ = 8, FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64,
        FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126);

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool has_all(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<int>(set) & static_cast<int>(flags)) == static_cast<int>(flags);
}

// The first thing a ray met. The pointers stay valid until the end of the frame.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;         // of the surface hit, facing the ray
    float distance = 0;  // from the ray's origin, metres
    Collider* collider = nullptr;

    // The collider's own transform and object, and the rigid body it moves with (or null).
    Transform* transform() const;
    GameObject* game_object() const;
    Rigidbody* rigidbody() const;
};

// Every layer but "Ignore Raycast" (2), for casts that do not care about layers.
inline constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};
inline constexpr LayerMask kAllLayers{~0u};

}  // namespace vw
