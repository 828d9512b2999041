// The navigation components' registration and their hooks into the navigation system.
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/nav/nav_agent.hpp"
#include "platform/nav/nav_surface.hpp"
#include "platform/nav/nav_system.hpp"

namespace vw {

VW_COMPONENT(NavMeshAgent) {
    t.field("radius", &NavMeshAgent::radius);
    t.field("height", &NavMeshAgent::height);
    t.field("speed", &NavMeshAgent::speed);
    t.field("acceleration", &NavMeshAgent::acceleration);
    t.field("avoidance_priority", &NavMeshAgent::avoidance_priority);
}

VW_COMPONENT(NavMeshSurface) {
    t.field("layers", &NavMeshSurface::layers);
    t.field("cell_size", &NavMeshSurface::cell_size);
    t.field("cell_height", &NavMeshSurface::cell_height);
    t.field("agent_radius", &NavMeshSurface::agent_radius);
    t.field("agent_height", &NavMeshSurface::agent_height);
    t.field("agent_max_climb", &NavMeshSurface::agent_max_climb);
    t.field("agent_max_slope", &NavMeshSurface::agent_max_slope);
    t.field("bakedMesh", &NavMeshSurface::bakedMesh);
    t.op("Build", &NavMeshSurface::build_op);
}

// Only notes the wish: requested_ and desired_ are untouched, so desired_velocity() still gives
// its earlier answer right after the call.
void NavMeshAgent::set_destination(Vec3 world) {
    destination_ = world;
    has_destination_ = true;
}

void NavMeshAgent::on_enable() {
    if (NavSystem* s = engine().system<NavSystem>()) s->add_agent(*this);
}

// system_ starts null, so an agent enabled in an engine without a navigation system has nothing to
// undo here.
void NavMeshAgent::on_disable() {
    if (system_) system_->remove_agent(*this);
}

namespace {
// Copies the six settings a surface exposes. The region, edge and detail settings keep the
// defaults of NavBuildSettings; nav_fingerprint() hashes those too, so changing a default changes
// the fingerprint.
NavBuildSettings settings_of(const NavMeshSurface& n) {
    NavBuildSettings b;
    b.cell_size = n.cell_size;
    b.cell_height = n.cell_height;
    b.agent_radius = n.agent_radius;
    b.agent_height = n.agent_height;
    b.agent_max_climb = n.agent_max_climb;
    b.agent_max_slope = n.agent_max_slope;
    return b;
}
}  // namespace

// Needs both a navigation system and a path to write to, and returns false without either. The
// final true is what sets this call apart from the one in build().
bool NavMeshSurface::bake() {
    NavSystem* s = engine().system<NavSystem>();
    return s && !bakedMesh.empty() && s->build(layers, settings_of(*this), bakedMesh, true);
}

// Unlike bake(), goes ahead with an empty bakedMesh.
bool NavMeshSurface::build() {
    NavSystem* s = engine().system<NavSystem>();
    if (!s) return false;  // an engine without navigation (a bare test engine)
    return s->build(layers, settings_of(*this), bakedMesh);
}

}  // namespace vw
