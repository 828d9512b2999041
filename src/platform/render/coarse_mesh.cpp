#include "platform/render/coarse_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace vw {

namespace {

struct Key {
    std::uint64_t cell, look;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return std::hash<std::uint64_t>{}(k.cell * 0x9E3779B97F4A7C15ull ^ k.look);
    }
};

struct Sum {
    double x = 0, y = 0, z = 0;
    int count = 0;
};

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
    // Past a million vertices the triangle ids below would not be unique: such a mesh stays.
    if (mesh.vertices.empty() || !(cell > 0) || mesh.vertices.size() >= (1u << 20)) return mesh;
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
    // Every vertex of a cell goes to the cell's mean, whatever its look, so that parts which
    // met before still meet.
    std::unordered_map<std::uint64_t, Sum> cells;
    for (const MeshVertex& v : mesh.vertices) {
        Sum& s = cells[cell_of(v)];
        s.x += v.px;
        s.y += v.py;
        s.z += v.pz;
        ++s.count;
    }
    std::unordered_map<Key, std::uint32_t, KeyHash> merged;
    std::vector<std::uint32_t> remap(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const MeshVertex& v = mesh.vertices[i];
        const std::uint64_t c = cell_of(v);
        auto [it, added] =
            merged.emplace(Key{c, look_of(v)}, static_cast<std::uint32_t>(out.vertices.size()));
        if (added) {
            const Sum& s = cells[c];
            MeshVertex m = v;
            m.px = static_cast<float>(s.x / s.count);
            m.py = static_cast<float>(s.y / s.count);
            m.pz = static_cast<float>(s.z / s.count);
            m.nx = m.ny = m.nz = 0;
            out.vertices.push_back(m);
        }
        MeshVertex& m = out.vertices[it->second];
        m.nx += v.nx;
        m.ny += v.ny;
        m.nz += v.nz;
        remap[i] = it->second;
    }
    for (MeshVertex& m : out.vertices) {
        const float l = std::sqrt(m.nx * m.nx + m.ny * m.ny + m.nz * m.nz);
        if (l > 0) m.nx /= l, m.ny /= l, m.nz /= l;
    }
    // A triangle kept once per winding: two that merged onto the same vertices draw alike.
    std::unordered_set<std::uint64_t> seen;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint32_t t[3] = {remap[mesh.indices[i]], remap[mesh.indices[i + 1]],
                              remap[mesh.indices[i + 2]]};
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
        std::rotate(t, std::min_element(t, t + 3), t + 3);
        const std::uint64_t id = (std::uint64_t{t[0]} * 0x100000 + t[1]) * 0x100000 + t[2];
        if (!seen.insert(id).second) continue;
        out.indices.insert(out.indices.end(), t, t + 3);
    }
    return out;
}

}  // namespace vw
