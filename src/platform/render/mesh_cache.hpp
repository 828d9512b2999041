#pragma once
// GPU meshes by description: renderers that describe the same mesh share one, which is
// what lets forty copies of a vehicle draw in one call.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/gl.hpp"

namespace vw {

class MeshRenderer;
struct CpuMesh;

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei index_count = 0;
    GLenum index_type = GL_UNSIGNED_SHORT;  // 32-bit only for meshes that need it
    float radius = 0;
    // The vertices' box in the mesh's own space: the shadow map tells flat ground from
    // what stands on it by it.
    float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    // Much wider than tall (ground, road): hides little, so it is drawn after what stands on it.
    bool flat = false;
    float top = 0;  // the highest vertex's height
};

// Whether a mesh is much wider than tall (ground, a road, a pavement; not a fence or a
// house), and the height of its highest vertex.
bool is_flat(const CpuMesh& mesh, float& top);

class MeshCache {
  public:
    MeshCache();
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The mesh of a renderer, built on first use and again after mesh_changed().
    int mesh_for(MeshRenderer& renderer);
    // A mesh built elsewhere (a model's), uploaded and kept; its id.
    int add_mesh(const CpuMesh& mesh);
    const GpuMesh& mesh(int id) const { return meshes_[static_cast<std::size_t>(id)]; }

  private:
    std::uint32_t owner_;  // tells this cache's slots in renderers from another's
    std::unordered_map<std::string, int> by_key_;
    std::vector<GpuMesh> meshes_;
};

}  // namespace vw
