#pragma once
// What a collision callback receives: the other collider, its object and body, the contact
// points and how fast the two met.
#include <vector>

#include "platform/core/math.hpp"

namespace vw {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;           // away from the other collider, towards this one
    float separation = 0;  // metres; negative while the two overlap
    Collider* this_collider = nullptr;
    Collider* other_collider = nullptr;
};

// Valid for the duration of the callback (the pointers until the end of the frame).
struct Collision {
    Collider* collider = nullptr;       // the other collider
    GameObject* game_object = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;     // the body the other collider moves with, or null
    // Velocity of the other side relative to this one at the contact, just before they met
    // (m/s). Its length is the impact speed.
    Vec3 relative_velocity;
    std::vector<ContactPoint> contacts;
};

}  // namespace vw
