#pragma once
// Triangle meshes of the primitives scene data may name for a mesh collider: "box",
// "cylinder" (round in x and z, along y), "sphere" and "plane" (flat in x and z, facing +y).
// `size` is the primitive's bounding box in metres, centred on the origin.
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace vw {

struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three indices per triangle, counter-clockwise seen from outside
};

// False for an unknown name (the mesh is left empty).
bool primitive_mesh(std::string_view name, Vec3 size, int segments, TriangleMesh& out);

}  // namespace vw
