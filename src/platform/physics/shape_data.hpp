#pragma once
// The built form of one collider: its Bullet shape plus what the ray casts and the mass
// distribution need. Internal to src/platform/physics/.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace vw::phys {

enum class ShapeKind { Box, Sphere, Capsule, Convex, Mesh };

struct ShapeData {
    ShapeKind kind = ShapeKind::Box;
    std::unique_ptr<btCollisionShape> shape;
    btVector3 half{0, 0, 0};                 // box half extents
    float radius = 0;                        // sphere, capsule
    float half_height = 0;                   // capsule: half the distance between the cap centres
    int axis = 1;                            // capsule: 0 x, 1 y, 2 z
    float volume = 0;                        // m³, for sharing a body's mass among its colliders
    btAlignedObjectArray<btVector3> planes;  // convex: face planes (normal, offset in w)
    // Triangle meshes keep their arrays here: Bullet only points at them.
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_array;
};

// The settings a shape was built from; a difference means the shape is rebuilt.
struct ShapeKey {
    std::array<float, 12> values{};
    std::uint64_t extra = 0;
    bool operator==(const ShapeKey&) const = default;
};

// Shape builders for each kind (sizes in world units, already scaled).
void make_box(ShapeData& out, btVector3 half);
void make_sphere(ShapeData& out, float radius);
void make_capsule(ShapeData& out, float radius, float half_height, int axis);
void make_convex(ShapeData& out, const std::vector<btVector3>& points);
void make_mesh(ShapeData& out, std::vector<btVector3> vertices, std::vector<int> indices);

}  // namespace vw::phys
