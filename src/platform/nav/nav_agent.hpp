#pragma once
// A navigation-mesh agent: plans a path over the scene's navigation mesh from where its object
// is to a destination and reports the velocity it would like to move at, bent around nearby
// agents. It never moves its object: whatever carries the object (a car driven by physics)
// moves it, and the agent follows, kept on the mesh.
//
// Lengths in metres, speeds in m/s. The navigation system (nav_system.hpp) updates every agent
// once per physics step.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace vw {

class NavSystem;

class NavMeshAgent : public Component {
  public:
    float radius = 0.5f;     // m
    float height = 2;        // m
    float speed = 3.5f;      // m/s: the length of the desired velocity on open ground
    float acceleration = 8;  // m/s², how fast the planned velocity may turn
    // 0 most important .. 99 least: an agent steers round agents of its own priority or a
    // more important one, and ignores the less important, which steer round it.
    int avoidance_priority = 50;

    // The point to plan to (snapped to the mesh). Cheap to call every step: a new path is
    // asked for only once the destination has moved noticeably.
    void set_destination(Vec3 world);
    Vec3 destination() const { return destination_; }
    bool has_destination() const { return has_destination_; }
    void reset_path() { has_destination_ = false; }

    // World m/s towards the next corner of the path; zero while off the mesh, without a
    // destination, or at the destination.
    Vec3 desired_velocity() const { return desired_; }
    // Whether the agent stood on the mesh at the last update.
    bool on_nav_mesh() const { return on_mesh_; }
    // The next corner of the path (the agent's position when there is none).
    Vec3 steering_target() const { return steering_target_; }

    void on_enable() override;
    void on_disable() override;

  private:
    friend class NavSystem;
    NavSystem* system_ = nullptr;
    int slot_ = -1;  // in the crowd
    Vec3 destination_{};
    bool has_destination_ = false;
    Vec3 requested_{};  // the destination last planned to
    bool requested_valid_ = false;
    Vec3 desired_{};
    Vec3 steering_target_{};
    bool on_mesh_ = false;
};

}  // namespace vw
