// The coarse copies models draw far away: on the shipped vehicles and buildings they thin
// the triangles while keeping the outline, the colours and the facing of the surfaces; a
// box keeps its corners on a fine grid and vanishes in a coarse one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/coarse_mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_file.hpp"

namespace vw {
namespace {

struct Bounds {
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    void add(const MeshVertex& v) {
        const float p[3] = {v.px, v.py, v.pz};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    }
};

using Look = std::tuple<int, int, int, int, int, int>;
Look look(const MeshVertex& v) {
    return {v.r, v.g, v.b, v.er, v.eg, v.eb};
}

std::size_t triangles(const CpuMesh& m) {
    return m.indices.size() / 3;
}

TEST(CoarseMesh, ShippedModelsThinWithTheirOutlineAndColoursKept) {
    for (const char* file : {"traffic/Sedan", "traffic/Hatchback", "traffic/Van", "traffic/Truck",
                             "traffic/Bus", "vehicles/Sahin", "props/Apartment", "props/Shop"}) {
        SCOPED_TRACE(file);
        ModelData model;
        std::string error;
        ASSERT_TRUE(load_model_file(std::string("data/models/") + file + ".glb", model, error))
            << error;
        std::vector<ModelPiece> pieces;
        ASSERT_TRUE(build_model_pieces(model, "", pieces, error)) << error;
        float radius = 0;
        for (const ModelPiece& p : pieces) radius = std::max(radius, p.mesh.radius);
        std::vector<CpuMesh> coarse;
        const float cell = coarse_pieces(pieces, radius, coarse);
        ASSERT_GT(cell, 0) << "no coarse copy";
        EXPECT_LE(cell, radius / 10);
        ASSERT_EQ(coarse.size(), pieces.size());
        std::size_t before = 0, after = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const CpuMesh& near = pieces[i].mesh;
            before += triangles(near);
            after += coarse[i].indices.empty() ? triangles(near) : triangles(coarse[i]);
            if (coarse[i].indices.empty()) continue;
            EXPECT_EQ(coarse[i].radius, near.radius) << "culled as the original";
            // Each side of the outline within one cell of where it was, never outside it.
            Bounds a, b;
            for (const MeshVertex& v : near.vertices) a.add(v);
            for (const MeshVertex& v : coarse[i].vertices) b.add(v);
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(b.lo[k], a.lo[k] - 1e-4f);
                EXPECT_LE(b.lo[k], a.lo[k] + cell);
                EXPECT_LE(b.hi[k], a.hi[k] + 1e-4f);
                EXPECT_GE(b.hi[k], a.hi[k] - cell);
            }
            // No colour or glow made up by blending two: each is one the original has.
            std::set<Look> looks;
            for (const MeshVertex& v : near.vertices) looks.insert(look(v));
            for (const MeshVertex& v : coarse[i].vertices)
                EXPECT_TRUE(looks.count(look(v))) << "a colour the model does not have";
            for (std::uint32_t index : coarse[i].indices)
                ASSERT_LT(index, coarse[i].vertices.size());
        }
        EXPECT_LE(5 * after, 3 * before) << before << " -> " << after;
    }
}

TEST(CoarseMesh, ABoxKeepsItsFacesOnAFineGridAndVanishesInACoarseOne) {
    CpuMesh box;
    MeshPart part;
    part.shape = MeshShape::box;
    part.size = {2, 2, 2};
    append_primitive(box, part);
    struct Case {
        float cell;
        std::size_t triangles;
    };
    for (const Case& c : {Case{0.5f, triangles(box)}, Case{10.0f, 0}}) {
        SCOPED_TRACE(c.cell);
        const CpuMesh coarse = coarse_mesh(box, c.cell);
        EXPECT_EQ(triangles(coarse), c.triangles);
        // Sharp edges stay sharp: every normal still square to a face.
        for (const MeshVertex& v : coarse.vertices)
            EXPECT_NEAR(std::max({std::abs(v.nx), std::abs(v.ny), std::abs(v.nz)}), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace vw
