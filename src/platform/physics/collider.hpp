#pragma once
// Base of the collider components. A collider on an object with a rigid body, or on any
// object below one, is part of that body (its shapes form one compound body); a collider
// with no body above it is static. A trigger collider is not solid: it reports overlaps
// instead (enter, stay and exit, on both objects of the pair).
//
// Settings may change at any time; the world picks them up at the next physics step.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/collision.hpp"  // for on_collision_enter overrides

namespace vw {

class Rigidbody;
class PhysicsWorld;
namespace phys {
struct ShapeData;
struct ShapeKey;
struct ColliderEntry;
struct Impl;
class ContactTracker;
}  // namespace phys

class Collider : public Component {
  public:
    bool is_trigger = false;

    // The rigid body this collider moves with, or null while it is static (or not in a world).
    Rigidbody* attached_rigidbody() const;
    // Fixed when the collider first enters a world; orders the contact callbacks.
    std::uint32_t serial() const { return serial_; }

    void on_enable() override;
    void on_disable() override;

  protected:
    friend struct phys::Impl;
    friend class phys::ContactTracker;
    // The shape at `scale` (the object's world scale), in the collider's own frame, centred
    // on shape_center().
    virtual void build_shape(phys::ShapeData& out, Vec3 scale) const = 0;
    virtual void shape_key(phys::ShapeKey& key) const = 0;
    // Where the shape sits in the object's local frame (scaled with the object).
    virtual Vec3 shape_center() const { return {}; }

  private:
    phys::ColliderEntry* entry_ = nullptr;
    std::uint32_t serial_ = 0;
};

}  // namespace vw
