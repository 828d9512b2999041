/*
 * Keeps a Detour crowd in step with agents without moving their objects itself. A build replaces
 * the mesh, then make_crowd discards the old crowd, which points to the old mesh, and clears the
 * agents' slots. In a physics step place puts each active agent where its object is, plan hands
 * over its destination, the crowd updates once, and read_back turns the result into a desired
 * velocity, bent by avoid. Agents take a slot during a step, so they may register before there is
 * a mesh; a slot of -1 means not in the crowd.
 */
#include "platform/nav/nav_system.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/nav/nav_agent.hpp"
#include "platform/nav/nav_bake.hpp"
#include "platform/nav/nav_geometry.hpp"
#include "platform/nav/nav_mesh_impl.hpp"

namespace vw {

namespace nav {
struct CrowdImpl {
    dtCrowd* crowd = nullptr;
    // The crowd's own avoidance treats every neighbour alike; ours gives way by priority.
    dtObstacleAvoidanceQuery* avoid = nullptr;
    ~CrowdImpl() {
        dtFreeObstacleAvoidanceQuery(avoid);
        dtFreeCrowd(crowd);
    }
};
}  // namespace nav

namespace {

// When the crowd is full addAgent returns -1; place then leaves the agent off the mesh and tries
// again next step.
constexpr int kMaxAgents = 64;
constexpr float kMaxAgentRadius = 2;
// An agent further than this from its object (the car jumped, was pushed far or fell) is
// placed again instead of being walked along the surface.
constexpr float kReplaceDistance = 1.5f;
// A destination that has moved less than this keeps its path.
constexpr float kReplanDistance = 1;
// Neighbours and wall pieces an agent steers round at most.
constexpr int kMaxAvoided = 8;
// How far from its object the mesh may be for an agent to stand on it.
constexpr float kPlaceExtents[3] = {2, 4, 2};

dtCrowdAgentParams params_of(const NavMeshAgent& a) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    // The limits keep the radius within what the crowd was set up for, and above zero, since both
    // ranges derive from it: 1 m gives 12 m for neighbours and walls and 30 m for path shortcuts.
    p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    // The crowd's own obstacle avoidance is left out, so its desired velocity follows the path and
    // avoid() bends it afterwards.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

Vec3 vec(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

NavSystem::NavSystem(Engine& engine) : engine_(engine) {}

// Agents are not owned and may outlive the system, so their pointers back to it are cleared.
NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->slot_ = -1;
    }
}

bool NavSystem::build(LayerMask layers, const NavBuildSettings& settings) {
    return build(layers, settings, std::string());
}

// The geometry is gathered even when a baked file is wanted, because the fingerprint that ties the
// file to it is computed from it. A file that cannot be used falls back to a build.
bool NavSystem::build(LayerMask layers, const NavBuildSettings& settings, const std::string& baked,
                      bool bake) {
    const auto t0 = std::chrono::steady_clock::now();
    NavGeometry geometry;
    gather_static_geometry(engine_, layers, geometry);
    if (baked.empty()) return build(geometry, settings);
    const std::string path = engine_.config().data_dir + "/" + baked;
    const std::uint64_t fingerprint = nav_fingerprint(geometry, settings);
    std::string why;
    if (!bake && read_baked_mesh(path, fingerprint, mesh_, why)) {
        last_build_ms_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        last_baked_ = true;
        make_crowd();
        return true;
    }
    if (!bake) engine_.log().info(cat("navigation: ", why, "; building the mesh instead"));
    const bool ok = build(geometry, settings);
    if (ok && bake) {
        if (write_baked_mesh(path, fingerprint, mesh_, why))
            engine_.log().info(cat("navigation: baked ", path));
        else
            engine_.log().error(cat("navigation: ", why));
    }
    return ok;
}

bool NavSystem::build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    last_baked_ = false;
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    const bool ok = mesh_.build(geometry, settings, error);
    last_build_ms_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
        engine_.log().error(
            cat("navigation mesh of scene \"", engine_.active_scene_name(), "\": ", error));
    } else {
        engine_.log().info(cat("navigation mesh of scene \"", engine_.active_scene_name(),
                               "\": ", mesh_.polygon_count(), " polygons in ",
                               int(last_build_ms_ * 1000), " us"));
    }
    // Also after a failure: the mesh is then empty and this drops the old crowd.
    make_crowd();
    return ok;
}

void NavSystem::make_crowd() {
    // The slots belong to the crowd being dropped; place adds the agents to the new one.
    for (NavMeshAgent* a : agents_) a->slot_ = -1;
    crowd_.reset();
    if (mesh_.empty()) return;
    crowd_ = std::make_unique<nav::CrowdImpl>();
    crowd_->crowd = dtAllocCrowd();
    if (!crowd_->crowd || !crowd_->crowd->init(kMaxAgents, kMaxAgentRadius, mesh_.impl().mesh)) {
        engine_.log().error("navigation: could not make the agents' crowd");
        crowd_.reset();
        return;
    }
    crowd_->avoid = dtAllocObstacleAvoidanceQuery();
    if (!crowd_->avoid || !crowd_->avoid->init(kMaxAvoided, kMaxAvoided)) {
        engine_.log().error("navigation: could not make the agents' avoidance");
        crowd_.reset();
        return;
    }
    // A medium sampling of the velocities round an obstacle: finer costs several times as
    // much per agent and step for a difference no driver notices.
    dtObstacleAvoidanceParams avoid = *crowd_->crowd->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->crowd->setObstacleAvoidanceParams(0, &avoid);
    // Same flags as the mesh's own filter, so agents and find_path walk the same polygons.
    dtQueryFilter* filter = crowd_->crowd->getEditableFilter(0);
    filter->setIncludeFlags(nav::kWalkableFlag);
    filter->setExcludeFlags(0);
}

void NavSystem::add_agent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
    agent.system_ = this;
    agent.slot_ = -1;
}

void NavSystem::remove_agent(NavMeshAgent& agent) {
    if (crowd_ && agent.slot_ >= 0) crowd_->crowd->removeAgent(agent.slot_);
    agent.slot_ = -1;
    agent.system_ = nullptr;
    agent.on_mesh_ = false;
    agent.desired_ = {};
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavSystem::scene_unloading() {
    // The crowd goes before the mesh it points to. Agents stay registered and wait without a slot
    // for the next build.
    crowd_.reset();
    mesh_.clear();
    for (NavMeshAgent* a : agents_) a->slot_ = -1;
}

// The object's position wins over the crowd's: a small gap is closed by sliding along the surface,
// which keeps the path; a large one, or an agent not walking, gets a fresh search and loses it.
void NavSystem::place(NavMeshAgent& a) {
    dtCrowd& crowd = *crowd_->crowd;
    const Vec3 pos = a.transform().position();
    if (a.slot_ < 0) {
        const dtCrowdAgentParams p = params_of(a);
        a.slot_ = crowd.addAgent(&pos.x, &p);
        a.requested_valid_ = false;
        if (a.slot_ < 0) {
            a.on_mesh_ = false;
            return;
        }
    } else {
        const dtCrowdAgentParams p = params_of(a);
        crowd.updateAgentParameters(a.slot_, &p);
    }
    dtCrowdAgent* ag = crowd.getEditableAgent(a.slot_);
    const dtNavMeshQuery* query = crowd.getNavMeshQuery();
    const dtQueryFilter* filter = crowd.getFilter(0);
    // Only x and z count: offsets of 1.2 and 1 m give 2.44, above 1.5 squared, 2.25, so the agent
    // is placed again.
    const float dx = ag->npos[0] - pos.x, dz = ag->npos[2] - pos.z;
    const bool far = dx * dx + dz * dz > kReplaceDistance * kReplaceDistance;
    if (ag->state == DT_CROWDAGENT_STATE_WALKING && !far) {
        ag->corridor.movePosition(&pos.x, const_cast<dtNavMeshQuery*>(query), filter);
        dtVcopy(ag->npos, ag->corridor.getPos());
        a.on_mesh_ = true;
        return;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(&pos.x, kPlaceExtents, filter, &ref, nearest);
    if (!ref) {
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        a.on_mesh_ = false;
        return;
    }
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    dtVcopy(ag->npos, nearest);
    dtVset(ag->vel, 0, 0, 0);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->topologyOptTime = 0;
    a.requested_valid_ = false;  // the old path started elsewhere
    a.on_mesh_ = true;
}

void NavSystem::plan(NavMeshAgent& a) {
    dtCrowd& crowd = *crowd_->crowd;
    if (!a.has_destination_) {
        if (a.requested_valid_) crowd.resetMoveTarget(a.slot_);
        a.requested_valid_ = false;
        return;
    }
    // Measured from the last request, not the last step, so slow drift adds up: at 0.3 m a step
    // the fourth step, at 1.2 m, plans again.
    if (a.requested_valid_ && distance(a.requested_, a.destination_) < kReplanDistance) return;
    dtPolyRef ref = 0;
    float nearest[3];
    crowd.getNavMeshQuery()->findNearestPoly(&a.destination_.x, kPlaceExtents, crowd.getFilter(0),
                                             &ref, nearest);
    if (!ref) return;  // tried again next step
    crowd.requestMoveTarget(a.slot_, ref, nearest);
    // The raw destination is kept, not the snapped point; one 3 m above the mesh would otherwise
    // seem to have moved every step.
    a.requested_ = a.destination_;
    a.requested_valid_ = true;
}

void NavSystem::read_back(NavMeshAgent& a) {
    // Set first so that the early returns below leave the agent with no velocity and its own
    // position as target.
    a.desired_ = {};
    a.steering_target_ = a.transform().position();
    if (!crowd_ || a.slot_ < 0 || !a.on_mesh_) return;
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(a.slot_);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING || !a.requested_valid_) return;
    a.desired_ = avoid(a, *ag);
    if (ag->ncorners > 0) a.steering_target_ = vec(ag->cornerVerts);
}

Vec3 NavSystem::avoid(const NavMeshAgent& a, const dtCrowdAgent& ag) {
    dtCrowd& crowd = *crowd_->crowd;
    dtObstacleAvoidanceQuery& q = *crowd_->avoid;
    q.reset();
    const float range = ag.params.collisionQueryRange;
    // An agent gives way to those as important as itself or more (a lower number), and
    // ignores the less important ones, which give way to it.
    for (const NavMeshAgent* b : agents_) {
        // With priority 50, an agent avoids neighbours at 50 or 30 and ignores one at 60; two
        // equals avoid each other.
        if (b == &a || b->slot_ < 0 || !b->on_mesh_ || b->avoidance_priority > a.avoidance_priority)
            continue;
        const dtCrowdAgent* other = crowd.getAgent(b->slot_);
        if (dtVdist2DSqr(ag.npos, other->npos) > range * range) continue;
        q.addCircle(other->npos, other->params.radius, other->vel, other->dvel);
    }
    for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
        const float* s = ag.boundary.getSegment(j);
        if (dtTriArea2D(ag.npos, s, s + 3) < 0) continue;  // facing away
        q.addSegment(s, s + 3);
    }
    // Nothing near: the crowd's velocity stands, and the sampling is saved.
    if (q.getObstacleCircleCount() == 0 && q.getObstacleSegmentCount() == 0) return vec(ag.dvel);
    float nvel[3];
    q.sampleVelocityAdaptive(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, nvel,
                             crowd.getObstacleAvoidanceParams(0));
    return vec(nvel);
}

void NavSystem::physics_step(float dt) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!crowd_) {
        for (NavMeshAgent* a : agents_) {
            a->on_mesh_ = false;
            a->desired_ = {};
        }
        return;
    }
    // Placing and planning finish before the single update, and reading back starts after it,
    // since avoid compares the positions and velocities of several agents, which should come from
    // the same step.
    for (NavMeshAgent* a : agents_) {
        if (!a->is_active_and_enabled()) continue;
        place(*a);
        if (a->slot_ >= 0 && a->on_mesh_) plan(*a);
    }
    crowd_->crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) read_back(*a);
    step_ns_ +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
            .count();
}

}  // namespace vw
