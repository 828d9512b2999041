// Primitive meshes: the right size, every face wound outwards (the renderer culls the
// other side, so a face wound inwards is a hole in the car), and sharing by description.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_cache.hpp"

namespace vw {
namespace {

Vec3 position(const MeshVertex& v) {
    return {v.px, v.py, v.pz};
}

TEST(MeshBuilder, PrimitivesHaveTheirSizeAndFaceOutwards) {
    struct Case {
        MeshShape shape;
        Vec3 size;
        Vec3 extent;  // half size of the bounding box expected
    };
    const Case cases[] = {
        {MeshShape::box, {2, 1, 4}, {1, 0.5f, 2}},
        {MeshShape::cylinder, {0.6f, 0.3f, 0.6f}, {0.3f, 0.15f, 0.3f}},
        {MeshShape::sphere, {1, 2, 1}, {0.5f, 1, 0.5f}},
        {MeshShape::capsule, {1, 3, 1}, {0.5f, 1.5f, 0.5f}},
        {MeshShape::capsule, {2, 1, 2}, {1, 0.5f, 1}},  // shorter than wide: a squashed ball
        {MeshShape::plane, {10, 0, 6}, {5, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        CpuMesh m;
        MeshPart part;
        part.shape = c.shape;
        part.size = c.size;
        part.position = {1, 2, 3};
        append_primitive(m, part);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);

        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : m.vertices) {
            Vec3 p = position(v) - part.position;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            const float normal_length = Vec3{v.nx, v.ny, v.nz}.length();
            EXPECT_NEAR(normal_length, 1, 1e-3f);
        }
        const float tol = 0.02f;  // round shapes are polygons
        EXPECT_NEAR(hi.x, c.extent.x, tol);
        EXPECT_NEAR(-lo.x, c.extent.x, tol);
        EXPECT_NEAR(hi.y, c.extent.y, tol);
        EXPECT_NEAR(-lo.y, c.extent.y, tol);
        EXPECT_NEAR(hi.z, c.extent.z, tol);
        EXPECT_NEAR(-lo.z, c.extent.z, tol);

        // Convex shapes: every face's winding normal points away from the centre (a plane
        // faces up).
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            Vec3 a = position(m.vertices[m.indices[i]]), b = position(m.vertices[m.indices[i + 1]]),
                 d = position(m.vertices[m.indices[i + 2]]);
            Vec3 n = (b - a).cross(d - a);
            Vec3 out = c.shape == MeshShape::plane ? Vec3::up() : (a + b + d) / 3 - part.position;
            EXPECT_GT(n.dot(out), 0) << "triangle " << i / 3 << " faces inwards";
        }
    }
}

TEST(MeshBuilder, PartsArePlacedTurnedAndColouredAndSharedByDescription) {
    MeshRenderer a;
    MeshPart wheel;
    wheel.shape = MeshShape::cylinder;
    wheel.size = {0.6f, 0.2f, 0.6f};
    wheel.rotation = Quat::euler(0, 0, 90);  // axle along x
    wheel.position = {1, 0.3f, 0};
    wheel.color = {0, 0, 1, 1};
    wheel.emission = {1, 0, 0, 1};
    a.parts = {MeshPart{}, wheel};
    CpuMesh m = build_mesh(a);
    float max_x = -1e9f;
    bool wheel_coloured = false;
    for (const MeshVertex& v : m.vertices) {
        max_x = std::max(max_x, v.px);
        if (v.b == 255 && v.r == 0 && v.er == 255) wheel_coloured = true;
    }
    EXPECT_NEAR(max_x, 1.1f, 1e-3f) << "the turned wheel's height lies along x";
    EXPECT_TRUE(wheel_coloured);

    MeshRenderer b;
    b.parts = a.parts;
    EXPECT_EQ(mesh_key(a), mesh_key(b));
    b.material.color = {0.1f, 0.2f, 0.3f, 1};
    EXPECT_EQ(mesh_key(a), mesh_key(b)) << "a material does not make another mesh";
    b.parts[1].color = {0, 1, 0, 1};
    EXPECT_NE(mesh_key(a), mesh_key(b));
    MeshRenderer single;
    EXPECT_NE(mesh_key(single), mesh_key(a));
}

// Flat meshes (ground, roads, pavements) are drawn after the rest, as they hide next to
// nothing: a tall thin one (a fence, a lamp post) must not count, as it hides what is behind.
TEST(MeshBuilder, FlatMeshesAreTheWideLowOnes) {
    struct Case {
        const char* what;
        Vec3 size, position;
        bool flat;
        float top;
    };
    const Case cases[] = {
        {"ground", {60, 0.02f, 60}, {0, -0.01f, 0}, true, 0},
        {"pavement", {3, 0.2f, 60}, {6, 0.05f, 0}, true, 0.15f},
        {"fence", {10, 1, 0.1f}, {0, 0.5f, 0}, false, 1},
        {"house", {8, 6, 10}, {0, 3, 0}, false, 6},
        {"kerb-high slab on a hill", {4, 0.5f, 4}, {0, 20, 0}, false, 20.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CpuMesh m;
        MeshPart part;
        part.shape = MeshShape::box;
        part.size = c.size;
        part.position = c.position;
        append_primitive(m, part);
        float top = -1;
        EXPECT_EQ(is_flat(m, top), c.flat);
        EXPECT_NEAR(top, c.top, 1e-4f);
    }
    float top = 0;
    EXPECT_FALSE(is_flat(CpuMesh{}, top)) << "an empty mesh";
}

}  // namespace
}  // namespace vw
