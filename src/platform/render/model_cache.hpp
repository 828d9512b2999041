#pragma once
// Model files by asset path, read once, and the GPU meshes of each (file, node) a renderer
// draws, made once and shared by every renderer of that file and node. A file that cannot
// be read is logged once, naming the file and what is wrong, and draws nothing.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/model_file.hpp"
#include "platform/render/model_mesh.hpp"

namespace vw {

class Log;
class MeshCache;
class ModelRenderer;

class ModelCache {
  public:
    ModelCache(MeshCache& meshes, std::string data_dir, Log& log);

    struct Piece {
        int mesh = -1;
        int far_mesh = -1;  // the coarse copy for far away (-1: the mesh is simple enough)
        PieceRole role = PieceRole::fixed;
        ModelLamp lamp = ModelLamp::headlight;
        Color color{1, 1, 1, 1};
        Color emission{0, 0, 0, 1};
    };
    struct Entry {
        std::vector<Piece> pieces;  // empty when the file or node could not be had
        float radius = 0;           // around the object's origin, in model units
        float far_cell = 0;         // the coarse copies' grid, in model units (0: none)
    };
    // The pieces of a renderer, found on first use and again after model_changed().
    const Entry& entry_for(ModelRenderer& renderer);

  private:
    const ModelData* file(const std::string& path);

    MeshCache& meshes_;
    std::string data_dir_;
    Log& log_;
    std::uint32_t owner_;
    std::unordered_map<std::string, ModelData> files_;  // empty data: could not be read
    std::unordered_map<std::string, int> by_key_;
    std::vector<Entry> entries_;
};

// The model file a renderer draws: its own, or with none given, that of the nearest object
// above it with one (a vehicle's wheels draw their nodes of the vehicle's file).
const std::string& model_path(const ModelRenderer& renderer);

// The file behind a model asset path: under `data_dir`, ".glb" added when the path has no
// extension; an absolute path as it is.
std::string model_file_path(const std::string& data_dir, const std::string& asset);

}  // namespace vw
