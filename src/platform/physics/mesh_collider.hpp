#pragma once
// A collider made of triangles: either a primitive named in the data ("box", "cylinder",
// "sphere", "plane"; `size` is its bounding box in metres) or the `vertices` and `triangles`
// given. A convex mesh collider is the hull of its points; a non-convex one is exact but can
// only be static (on a moving body it falls back to its hull).
#include <string>
#include <vector>

#include "platform/physics/collider.hpp"

namespace vw {

class MeshCollider : public Collider {
  public:
    bool convex = false;
    std::string primitive;       // empty: use vertices and triangles
    Vec3 size = Vec3::one();     // of the primitive
    int segments = 16;           // around round primitives
    std::vector<Vec3> vertices;  // local to the object, scaled with it
    std::vector<int> triangles;  // three vertex indices per triangle

    // Replaces the mesh by code (the world notices at the next physics step).
    void set_mesh(std::vector<Vec3> v, std::vector<int> t);

  protected:
    void build_shape(phys::ShapeData& out, Vec3 scale) const override;
    void shape_key(phys::ShapeKey& key) const override;

  private:
    std::uint64_t revision_ = 0;
};

}  // namespace vw
