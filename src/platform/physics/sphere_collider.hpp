#pragma once
// A sphere of `radius` metres (scaled by the object's largest scale), centred on `center`.
#include "platform/physics/collider.hpp"

namespace vw {

class SphereCollider : public Collider {
  public:
    Vec3 center{};
    float radius = 0.5f;

  protected:
    void build_shape(phys::ShapeData& out, Vec3 scale) const override;
    void shape_key(phys::ShapeKey& key) const override;
    Vec3 shape_center() const override { return center; }
};

}  // namespace vw
