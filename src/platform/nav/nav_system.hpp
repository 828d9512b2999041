#pragma once
// The navigation system: an engine system that holds the scene's navigation mesh and moves
// every navigation agent's plan on once per physics step, after the components' own steps:
// each agent is put where its object now is (kept on the mesh), its destination is planned
// to when it has moved, and its desired velocity is worked out, bent around the agents near
// it.
//
// The host owns it and registers it with engine.add_system(); agents and surfaces find it
// with engine.system<NavSystem>().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/system.hpp"
#include "platform/core/values.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace vw {

class Engine;
class NavMeshAgent;
}  // namespace vw
struct dtCrowdAgent;
namespace vw {
namespace nav {
struct CrowdImpl;
}

class NavSystem final : public EngineSystem {
  public:
    explicit NavSystem(Engine& engine);
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    // Replaces the mesh with one of the loaded scenes' static colliders on `layers`. False,
    // with the reason logged, when nothing walkable came out (agents then report no velocity).
    bool build(LayerMask layers, const NavBuildSettings& settings);
    // The same, taking the mesh from `baked` (a path under the data folder) when that was
    // baked from this very geometry; the file is (re)written when `bake` is set.
    bool build(LayerMask layers, const NavBuildSettings& settings, const std::string& baked,
               bool bake = false);
    // Whether the last mesh came from baked data.
    bool last_was_baked() const { return last_baked_; }
    // The same from geometry given directly (tools, tests).
    bool build(const NavGeometry& geometry, const NavBuildSettings& settings);
    const NavMesh& mesh() const { return mesh_; }
    // Wall time of the last build, milliseconds.
    double last_build_ms() const { return last_build_ms_; }
    std::size_t agent_count() const { return agents_.size(); }
    // Wall time spent in physics_step since the system was made, for benchmarks.
    std::int64_t step_ns() const { return step_ns_; }

    void add_agent(NavMeshAgent& agent);
    void remove_agent(NavMeshAgent& agent);

    // EngineSystem
    void physics_step(float dt) override;
    void scene_unloading() override;

  private:
    void make_crowd();
    void place(NavMeshAgent& agent);
    void plan(NavMeshAgent& agent);
    void read_back(NavMeshAgent& agent);
    Vec3 avoid(const NavMeshAgent& agent, const dtCrowdAgent& crowd_agent);

    Engine& engine_;
    NavMesh mesh_;
    std::unique_ptr<nav::CrowdImpl> crowd_;
    std::vector<NavMeshAgent*> agents_;
    double last_build_ms_ = 0;
    bool last_baked_ = false;
    std::int64_t step_ns_ = 0;
};

}  // namespace vw
