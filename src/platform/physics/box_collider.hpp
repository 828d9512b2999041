#pragma once
// A box, `size` metres along the object's axes (scaled with the object), centred on `center`.
#include "platform/physics/collider.hpp"

namespace vw {

class BoxCollider : public Collider {
  public:
    Vec3 center{};
    Vec3 size = Vec3::one();

  protected:
    void build_shape(phys::ShapeData& out, Vec3 scale) const override;
    void shape_key(phys::ShapeKey& key) const override;
    Vec3 shape_center() const override { return center; }
};

}  // namespace vw
