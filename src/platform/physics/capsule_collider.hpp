#pragma once
// A capsule along the object's x, y or z axis (`direction` 0, 1 or 2): `height` metres from
// end to end, caps included, and `radius` metres thick.
#include "platform/physics/collider.hpp"

namespace vw {

class CapsuleCollider : public Collider {
  public:
    Vec3 center{};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

  protected:
    void build_shape(phys::ShapeData& out, Vec3 scale) const override;
    void shape_key(phys::ShapeKey& key) const override;
    Vec3 shape_center() const override { return center; }
};

}  // namespace vw
