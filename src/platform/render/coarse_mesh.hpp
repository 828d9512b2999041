#pragma once
// A coarser copy of a model's mesh for far away, made once at load: vertices snapped to a
// grid and merged where they agree in colour, glow and facing, and the triangles that
// collapse dropped. Wheel detail, window insets and bevels smaller than a cell go; the
// outline, colours and shading stay. No GL here.
#include <vector>

#include "platform/render/mesh_builder.hpp"
#include "platform/render/model_mesh.hpp"

namespace vw {

// The mesh with its vertices merged over a grid of cells `cell` across; its radius is the
// original's, so it is culled as the original is.
CpuMesh coarse_mesh(const CpuMesh& mesh, float cell);

// The coarse copies of a model's pieces, one per piece (empty where a piece keeps its own:
// one of few triangles, or one the grid barely thins), on the finest grid tried that leaves
// at most three fifths of the model's triangles, so that they may take over as near as
// possible. Returns that grid's cell, or 0 (and no copies) when no grid tried does.
float coarse_pieces(const std::vector<ModelPiece>& pieces, float radius,
                    std::vector<CpuMesh>& coarse);

}  // namespace vw
