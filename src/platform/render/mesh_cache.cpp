/*
 * Uploads meshes to GL and hands out integer ids, so that renderers describing the same mesh share
 * its buffers. mesh_for looks in the renderer's own slot, then in a map by key, and builds and
 * uploads when both miss; add_mesh takes finished geometry and bypasses the map. An id is a
 * position in meshes_, which the functions here append to and never shrink. Uploading and
 * destruction both call GL, so its context must be current for them.
 */
#include "platform/render/mesh_cache.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

#include "platform/render/mesh_builder.hpp"
#include "platform/render/shaders.hpp"

namespace vw {

namespace {

std::uint32_t next_owner() {
    // Atomic, so caches created on different threads still get different numbers; the first gets
    // 1.
    static std::atomic<std::uint32_t> counter{0};
    return ++counter;
}

// The vertices' box in the mesh's own space (all zero for a mesh without vertices).
void vertex_box(const CpuMesh& cpu, float low[3], float high[3]) {
    for (int k = 0; k < 3; ++k) low[k] = high[k] = 0;
    for (std::size_t i = 0; i < cpu.vertices.size(); ++i) {
        const MeshVertex& v = cpu.vertices[i];
        const float p[3] = {v.px, v.py, v.pz};
        // The first vertex replaces the zeros instead of being compared with them; otherwise a
        // mesh spanning 2 to 3 on an axis would get a box from 0 to 3.
        for (int k = 0; k < 3; ++k) {
            low[k] = i == 0 ? p[k] : std::min(low[k], p[k]);
            high[k] = i == 0 ? p[k] : std::max(high[k], p[k]);
        }
    }
}

bool flat_box(const float low[3], const float high[3]) {
    // Height over the smaller width below which a mesh counts as flat (a fence is not).
    constexpr float kFlatness = 0.1f;
    // A 4 by 10 mesh is flat below a height of 0.4. A fence 5 long, 0.1 wide and 1 high is
    // measured against 0.01 and is not.
    return high[1] - low[1] < kFlatness * std::min(high[0] - low[0], high[2] - low[2]);
}

GpuMesh upload(const CpuMesh& cpu) {
    GpuMesh g;
    g.index_count = static_cast<GLsizei>(cpu.indices.size());
    g.radius = cpu.radius;
    vertex_box(cpu, g.low, g.high);
    g.top = g.high[1];
    g.flat = !cpu.vertices.empty() && flat_box(g.low, g.high);
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cpu.vertices.size() * sizeof(MeshVertex)),
                 cpu.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.indices);
    // The vertex array records this binding, so it has to be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    // Short indices where they do: half the index traffic for the vertex stage.
    if (cpu.vertices.size() <= 65535) {
        // With at most 65535 vertices the highest index is 65534, so narrowing loses nothing.
        std::vector<std::uint16_t> shorts(cpu.indices.begin(), cpu.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(shorts.size() * sizeof(std::uint16_t)), shorts.data(),
                     GL_STATIC_DRAW);
    } else {
        g.index_type = GL_UNSIGNED_INT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(cpu.indices.size() * sizeof(std::uint32_t)),
                     cpu.indices.data(), GL_STATIC_DRAW);
    }
    using namespace shaders;
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(kColor);
    // GL_TRUE maps the bytes 0 to 255 back to 0 to 1, undoing the scaling of the mesh builder.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, r)));
    glEnableVertexAttribArray(kEmission);
    glVertexAttribPointer(kEmission, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, er)));
    // The instance attributes are pointed at this frame's instance buffer at draw time.
    for (GLuint a = kRow0; a <= kNormal2; ++a) {
        // Enabling and divisor are kept in the vertex array, so they are set once here. The loop
        // relies on the attribute numbers from kRow0 to kNormal2 being consecutive.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return g;
}

}  // namespace

// Applies the same test as upload() without touching GL, so both agree on a mesh. top is written
// even when the answer is false, and is 0 for an empty mesh.
bool is_flat(const CpuMesh& cpu, float& top) {
    float low[3], high[3];
    vertex_box(cpu, low, high);
    top = high[1];
    return !cpu.vertices.empty() && flat_box(low, high);
}

MeshCache::MeshCache() : owner_(next_owner()) {}

MeshCache::~MeshCache() {
    for (GpuMesh& g : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vertices);
        glDeleteBuffers(1, &g.indices);
    }
}

// No key is stored: adding the same geometry twice gives two ids, and mesh_for will not find
// either.
int MeshCache::add_mesh(const CpuMesh& cpu) {
    meshes_.push_back(upload(cpu));
    return static_cast<int>(meshes_.size() - 1);
}

int MeshCache::mesh_for(MeshRenderer& r) {
    MeshRenderer::CacheSlot& slot = r.cache_slot();
    // The owner must match as well as the version, because an id from another cache would index
    // the wrong list here.
    if (slot.owner == owner_ && slot.version == r.mesh_version()) return slot.mesh;
    std::string key = mesh_key(r);
    auto it = by_key_.find(key);
    int id;
    if (it != by_key_.end()) {
        id = it->second;
    } else {
        // Taken before the push, when the size equals the new mesh's index.
        id = static_cast<int>(meshes_.size());
        meshes_.push_back(upload(build_mesh(r)));
        by_key_.emplace(std::move(key), id);
    }
    // Refreshed after a map hit too, so the next call returns at the first test until the
    // renderer's mesh version changes.
    slot = {owner_, r.mesh_version(), id, meshes_[static_cast<std::size_t>(id)].radius};
    return id;
}

}  // namespace vw
