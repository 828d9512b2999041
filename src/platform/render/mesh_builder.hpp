#pragma once
// Triangle meshes from the primitives of a MeshRenderer, on the CPU (no GL here, so the
// shapes are testable headless). Triangles wind counter-clockwise seen from outside in a
// right-handed reading of the vertex coordinates: (b - a) x (c - a) points outwards.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/mesh_renderer.hpp"

namespace vw {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    std::uint8_t r, g, b, a;      // colour
    std::uint8_t er, eg, eb, ea;  // emission
};
static_assert(sizeof(MeshVertex) == 32);

struct CpuMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    float radius = 0;  // farthest vertex from the origin
};

// Adds one primitive placed by (position, rotation).
void append_primitive(CpuMesh& mesh, const MeshPart& part);
// The whole mesh a renderer describes.
CpuMesh build_mesh(const MeshRenderer& renderer);
// Equal for renderers whose meshes are equal, so they can share one.
std::string mesh_key(const MeshRenderer& renderer);

}  // namespace vw
