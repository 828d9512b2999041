#pragma once
// The meshes a ModelRenderer draws, built on the CPU from a model file's node and the nodes
// below it: one mesh of everything with fixed colours, and one per material the game
// changes at run time (the recolourable "paint", each kind of lamp), so that forty copies
// of a vehicle in forty colours with their lamps in any state still draw as a few
// instanced meshes. No GL here.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/model_file.hpp"
#include "platform/render/model_renderer.hpp"

namespace vw {

// What the game may change about a piece: nothing, its colour, or a lamp's glow.
enum class PieceRole { fixed, paint, lamp };

struct ModelPiece {
    PieceRole role = PieceRole::fixed;
    ModelLamp lamp = ModelLamp::headlight;  // for lamps
    Color color{1, 1, 1, 1};                // paint: the file's own colour
    Color emission{0, 0, 0, 1};             // lamp: the glow when fully lit
    CpuMesh mesh;
};

// The role of a material by its name ("paint", "headlight", "brakelight", ...).
PieceRole role_of_material(std::string_view name, ModelLamp& lamp);

// The pieces of `node` and everything below it, in the node's own space (its own place in
// the file left out, so it draws at its object); with `node` empty, the whole default
// scene in the file's space. False, with `error`, when there is no such node.
bool build_model_pieces(const ModelData& model, std::string_view node,
                        std::vector<ModelPiece>& pieces, std::string& error);

}  // namespace vw
