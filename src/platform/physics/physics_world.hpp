#pragma once
// The physics world: an engine system that steps the rigid bodies, colliders and wheel
// colliders of the loaded scenes at the engine's fixed step, then runs the trigger and
// collision callbacks, and answers ray casts in between.
//
// Each step, in order: bodies whose objects were moved by code are teleported (keeping their
// velocity); forces and gravity change the velocities; wheels cast and push; drag slows the
// bodies; Bullet solves contacts and moves them; the objects' transforms follow the bodies;
// the callbacks run. Queries see objects where the scene has them, also between steps.
//
// The host owns the world, registers it with engine.add_system() and engine.set_physics(),
// and destroys the engine's objects before the world.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/math.hpp"
#include "platform/core/system.hpp"
#include "platform/core/values.hpp"
#include "platform/physics/debug_lines.hpp"
#include "platform/physics/physics_types.hpp"

namespace vw {

class Engine;
namespace phys {
struct Impl;
}

class PhysicsWorld final : public EngineSystem {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;  // m/s², default (0, -9.81, 0)
    void set_gravity(Vec3 g);

    // Whether colliders on two layers touch (both ways). All pairs do by default. A body
    // whose colliders lie on several layers is filtered with all of them together.
    void set_layer_collision(int a, int b, bool collide);
    bool layer_collision(int a, int b) const;
    // The layers that layer `layer` collides with.
    LayerMask collision_mask(int layer) const;

    // The first collider on a layer in `mask` that the ray from `origin` along `direction`
    // meets within `max_distance` metres. A ray that starts inside a collider does not hit
    // that collider; triggers are hit only with include_triggers.
    bool raycast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask, RaycastHit& hit,
                 bool include_triggers = false);
    bool raycast(Vec3 origin, Vec3 direction, float max_distance,
                 LayerMask mask = kDefaultRaycastLayers, bool include_triggers = false);

    // Lines of rays, wheel contacts and forces for a debug view; off by default.
    DebugLines& debug_lines();

    // Brings the world up to date with the scene now (steps and queries do it themselves).
    void sync();
    std::size_t body_count() const;
    std::size_t collider_count() const;

    // Wall time spent in physics_step since the world was made, and the part of it inside
    // Bullet's own solver, so that a frame benchmark can tell our wheels and callbacks from
    // the solver. Four clock reads a step: cheap enough to keep on in every build.
    struct StepTimes {
        std::int64_t steps = 0;
        std::int64_t total_ns = 0;
        std::int64_t solver_ns = 0;
    };
    StepTimes step_times() const;

    // EngineSystem
    void begin_frame() override;
    void physics_step(float dt) override;
    void scene_unloading() override;

    phys::Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<phys::Impl> impl_;
};

}  // namespace vw
