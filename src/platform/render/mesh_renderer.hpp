#pragma once
// Draws a mesh at its object. The mesh is described in data: one primitive (`shape` and
// `size`), or a list of `parts`, each a primitive with its own place, size and colours, so
// a vehicle is one mesh and one draw however many pieces it has:
//
//   { "type": "MeshRenderer", "material": { "color": "#d03030" },
//     "parts": [ { "shape": "box", "size": [1.8, 0.6, 4.2], "position": [0, 0.5, 0] },
//                { "shape": "cylinder", "size": [0.7, 0.3, 0.7], "rotation": [0, 0, 90],
//                  "position": [0.9, 0.35, 1.3], "color": "#202020" } ] }
//
// Renderers with the same description share one mesh on the GPU and draw together.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"
#include "platform/render/material.hpp"

namespace vw {

// Primitives, centred on their origin and `size` metres across: box; cylinder and capsule
// along y (size.x and size.z are the diameters, size.y the full height); sphere (size the
// diameters); plane facing up (size.x by size.z).
VW_ENUM(MeshShape, box, cylinder, sphere, capsule, plane);

struct MeshPart {
    MeshShape shape = MeshShape::box;
    Vec3 position{};
    Quat rotation{};
    Vec3 size = Vec3::one();
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
    bool operator==(const MeshPart&) const = default;
};

class MeshRenderer : public Component {
  public:
    MeshShape shape = MeshShape::box;
    Vec3 size = Vec3::one();
    std::vector<MeshPart> parts;  // when given, the mesh is these and shape/size are unused
    Material material;

    // Call after changing shape, size or parts at run time (material changes need nothing).
    void mesh_changed() { ++mesh_version_; }
    std::uint32_t mesh_version() const { return mesh_version_; }

    // The renderer's cache slot for this renderer's mesh.
    struct CacheSlot {
        std::uint32_t owner = 0;  // which renderer filled it
        std::uint32_t version = 0;
        int mesh = -1;
        float radius = 0;  // bounding sphere around the object's origin, in mesh units
    };
    CacheSlot& cache_slot() { return cache_; }

  private:
    std::uint32_t mesh_version_ = 1;
    CacheSlot cache_;
};

}  // namespace vw
