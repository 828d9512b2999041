// Model files: any bytes must come back as a model or as an error naming the file, never a
// crash or a read past the end; a model that reads must build its meshes too.
#include <string>
#include <vector>

#include "platform/render/model_file.hpp"
#include "platform/render/model_mesh.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vw::ModelData model;
    std::string error;
    if (!vw::parse_model(data, size, "fuzz.glb", model, error)) {
        if (error.rfind("fuzz.glb: ", 0) != 0) __builtin_trap();
        return 0;
    }
    std::vector<vw::ModelPiece> pieces;
    if (!vw::build_model_pieces(model, "", pieces, error)) __builtin_trap();
    for (const vw::ModelNode& n : model.nodes)
        if (!vw::build_model_pieces(model, n.name, pieces, error)) __builtin_trap();
    for (const vw::ModelPiece& p : pieces)
        for (std::uint32_t i : p.mesh.indices)
            if (i >= p.mesh.vertices.size()) __builtin_trap();
    return 0;
}
