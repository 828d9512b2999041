#pragma once
// Marks a scene as navigable: on its first frame it builds the navigation mesh from the
// scene's static colliders on `layers` (see nav_geometry.hpp) with its agent measures.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class NavMeshSurface : public Component {
  public:
    LayerMask layers{~0u};
    float cell_size = 0.3f;        // m
    float cell_height = 0.2f;      // m
    float agent_radius = 0.6f;     // m kept clear of walls
    float agent_height = 2;        // m
    float agent_max_climb = 0.6f;  // m
    float agent_max_slope = 40;    // degrees
    // A mesh baked into the data (a path under data/), used while the scene's geometry is the
    // one it was baked from; empty: always built as the scene loads.
    std::string bakedMesh;

    // Builds now (the first frame does it once); false, logged, when nothing walkable came out.
    bool build();
    void build_op() { build(); }
    // Builds afresh and writes `bakedMesh` (the baking tool).
    bool bake();
    void start() override { build(); }
};

}  // namespace vw
