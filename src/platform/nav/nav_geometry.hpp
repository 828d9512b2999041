#pragma once
// The walkable geometry of the loaded scenes: every solid static collider (no rigid body
// above it) on one of `layers`, as world triangles. Boxes and mesh colliders count; round
// colliders are props, not floor.
#include "platform/core/values.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace vw {

class Engine;

void gather_static_geometry(const Engine& engine, LayerMask layers, NavGeometry& out);

}  // namespace vw
