#include "platform/render/coarse_mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vw {

namespace {

// Normals fall in the 26 directions of a cube's faces, edges and corners, so a box keeps
// its sharp edges and a rounded body its light and shade, while a bevel's faces merge.
std::uint64_t facing(const MeshVertex& v) {
    auto q = [](float f) { return static_cast<std::uint64_t>(std::lround(f) + 1); };
    return q(v.nx) * 9 + q(v.ny) * 3 + q(v.nz);
}

std::uint64_t look_of(const MeshVertex& v) {
    const std::uint64_t colour = std::uint64_t{v.r} | std::uint64_t{v.g} << 8 |
                                 std::uint64_t{v.b} << 16 | std::uint64_t{v.a} << 24;
    const std::uint64_t glow =
        std::uint64_t{v.er} | std::uint64_t{v.eg} << 8 | std::uint64_t{v.eb} << 16;
    return colour | glow << 32 | facing(v) << 56;
}

// A coarse copy is kept for a piece of many triangles that it thins to this share at most;
// the others draw their own mesh at any distance.
constexpr std::size_t kFarMinTriangles = 200;
constexpr float kFarMaxShare = 0.7f;

}  // namespace

float coarse_pieces(const std::vector<ModelPiece>& pieces, float radius,
                    std::vector<CpuMesh>& coarse) {
    std::size_t triangles = 0;
    for (const ModelPiece& p : pieces) triangles += p.mesh.indices.size() / 3;
    for (const float share : {1.0f / 80, 1.0f / 40, 1.0f / 20, 1.0f / 10}) {
        coarse.assign(pieces.size(), {});
        std::size_t left = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const CpuMesh& mesh = pieces[i].mesh;
            left += mesh.indices.size() / 3;
            if (mesh.indices.size() / 3 < kFarMinTriangles) continue;
            CpuMesh c = coarse_mesh(mesh, radius * share);
            if (c.indices.empty() || static_cast<float>(c.indices.size()) >
                                         kFarMaxShare * static_cast<float>(mesh.indices.size()))
                continue;
            left -= (mesh.indices.size() - c.indices.size()) / 3;
            coarse[i] = std::move(c);
        }
        if (5 * left <= 3 * triangles) return radius * share;
    }
    coarse.clear();
    return 0;
}

CpuMesh coarse_mesh(const CpuMesh& mesh, float cell) {
    CpuMesh out;
    out.radius = mesh.radius;
    if (mesh.vertices.empty() || !(cell > 0)) return out;
    float lo[3] = {3e38f, 3e38f, 3e38f};
    for (const MeshVertex& v : mesh.vertices) {
        lo[0] = std::min(lo[0], v.px);
        lo[1] = std::min(lo[1], v.py);
        lo[2] = std::min(lo[2], v.pz);
    }
    auto cell_of = [&](const MeshVertex& v) {
        auto i = [&](float p, float l) {
            return static_cast<std::uint64_t>(std::floor((p - l) / cell)) & 0x1FFFFF;
        };
        return i(v.px, lo[0]) | i(v.py, lo[1]) << 21 | i(v.pz, lo[2]) << 42;
    };
    // Sorted by cell, then by look: each run of one look in a cell becomes one vertex. (A
    // sort, not a hash map: this runs for every model a scene loads.)
    struct Slot {
        std::uint64_t cell, look;
        std::uint32_t index;
    };
    const std::size_t n = mesh.vertices.size();
    std::vector<Slot> slots(n);
    for (std::size_t i = 0; i < n; ++i)
        slots[i] = {cell_of(mesh.vertices[i]), look_of(mesh.vertices[i]),
                    static_cast<std::uint32_t>(i)};
    std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.look < b.look;
    });
    std::vector<std::uint32_t> remap(n);
    for (std::size_t a = 0; a < n;) {
        // Every vertex of a cell goes to the cell's mean, whatever its look, so that parts
        // which met before still meet.
        double x = 0, y = 0, z = 0;
        std::size_t b = a;
        for (; b < n && slots[b].cell == slots[a].cell; ++b) {
            const MeshVertex& v = mesh.vertices[slots[b].index];
            x += v.px;
            y += v.py;
            z += v.pz;
        }
        const double count = static_cast<double>(b - a);
        for (std::size_t k = a; k < b;) {
            MeshVertex m = mesh.vertices[slots[k].index];
            m.px = static_cast<float>(x / count);
            m.py = static_cast<float>(y / count);
            m.pz = static_cast<float>(z / count);
            float nx = 0, ny = 0, nz = 0;
            const auto id = static_cast<std::uint32_t>(out.vertices.size());
            std::size_t e = k;
            for (; e < b && slots[e].look == slots[k].look; ++e) {
                const MeshVertex& v = mesh.vertices[slots[e].index];
                nx += v.nx;
                ny += v.ny;
                nz += v.nz;
                remap[slots[e].index] = id;
            }
            const float l = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (l > 0) m.nx = nx / l, m.ny = ny / l, m.nz = nz / l;
            out.vertices.push_back(m);
            k = e;
        }
        a = b;
    }
    // A triangle kept once per winding: two that merged onto the same vertices draw alike.
    std::vector<std::array<std::uint32_t, 3>> triangles;
    triangles.reserve(mesh.indices.size() / 3);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::array<std::uint32_t, 3> t = {remap[mesh.indices[i]], remap[mesh.indices[i + 1]],
                                          remap[mesh.indices[i + 2]]};
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        triangles.push_back(t);
    }
    std::sort(triangles.begin(), triangles.end());
    triangles.erase(std::unique(triangles.begin(), triangles.end()), triangles.end());
    out.indices.reserve(triangles.size() * 3);
    for (const auto& t : triangles) out.indices.insert(out.indices.end(), t.begin(), t.end());
    return out;
}

}  // namespace vw
