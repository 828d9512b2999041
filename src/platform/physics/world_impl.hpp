#pragma once
// Inside of the physics world: Bullet's objects and the entries that tie them to the
// components. Internal to src/platform/physics/.
//
// Every enabled collider has a ColliderEntry. A solid collider under a rigid body is a child
// of that body's compound shape; a trigger under a body has its own collision object that
// follows the body; a collider with no body above it is a static collision object. Entries
// are built lazily (queued by the components' enable hooks, built before the next step or
// query) and removed at once when a component is disabled or destroyed.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/values.hpp"
#include "platform/physics/bullet_math.hpp"
#include "platform/physics/contact_tracker.hpp"
#include "platform/physics/debug_lines.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/shape_data.hpp"

namespace vw {
class Engine;
class Collider;
class Rigidbody;
class WheelCollider;
}  // namespace vw

namespace vw::phys {

// btCollisionObject::getUserIndex() of the objects the world makes.
enum : int { kBodyObject = 1, kColliderObject = 2 };

struct BodyEntry;

struct ColliderEntry {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    Transform* transform = nullptr;
    BodyEntry* body = nullptr;  // null: static
    ShapeData shape;
    std::unique_ptr<btCollisionObject> object;  // statics and triggers
    int child = -1;                             // solid body part: index in the compound
    btTransform rel =
        btTransform::getIdentity();  // body part or trigger: in the body object's frame
    std::uint32_t version = 0;
    ShapeKey key;
    int layer = 0;
    bool trigger = false;
    std::size_t slot = 0;         // in Impl::colliders
    std::size_t static_slot = 0;  // in Impl::statics
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;  // the shape while there is no solid collider
    std::vector<ColliderEntry*> solids;   // by compound child index
    std::vector<ColliderEntry*> triggers;
    std::vector<WheelCollider*> wheels;
    btTransform com = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    btVector3 unit_inertia{1, 1, 1};               // principal inertia per kilogram
    // Settings as last applied.
    float mass = 0;
    bool kinematic = false;
    int constraints = -1;
    bool automatic_com = true;
    Vec3 com_override{};
    std::uint32_t layer_bits = 0;  // layers of the solid colliders
    std::uint32_t version = 0;
    // As the step starts (for the suspension dampers) and as Bullet takes over (for impact
    // speeds).
    btVector3 start_v{0, 0, 0}, start_w{0, 0, 0};
    btVector3 pre_v{0, 0, 0}, pre_w{0, 0, 0}, pre_com{0, 0, 0};
    // This step's grounded wheels together: the sums of their tyre directions and of the
    // turning arms those give, for how the body answers all of them pushing at once.
    btVector3 push_along{0, 0, 0}, turn_along{0, 0, 0}, push_side{0, 0, 0}, turn_side{0, 0, 0};
    std::size_t slot = 0;
};

class OverlapFilter;

struct Impl {
    explicit Impl(Engine& engine);
    ~Impl();

    Engine& engine;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<OverlapFilter> filter;

    Vec3 gravity{0, -9.81f, 0};
    std::array<std::uint32_t, 32> layer_rows;  // bit b of row a: layers a and b collide
    bool filter_changed = false;

    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<ColliderEntry*> statics;
    std::vector<WheelCollider*> wheels;
    std::vector<WheelCollider*> loose_wheels;  // no body to drive
    bool wheels_dirty = false;

    std::vector<Ref<Rigidbody>> pending_bodies;
    std::vector<Ref<Collider>> pending_colliders;
    // Entries taken out while a structure change is under way; freed once the bodies that
    // pointed at their shapes have been rebuilt.
    std::vector<std::unique_ptr<ColliderEntry>> graveyard;
    // Entries of colliders that left, emptied, for the next ones to come: a pick-up or a
    // trigger switched off and on mid-run builds no entry. Room for as many as `colliders`
    // ever held, so keeping one never allocates either.
    std::vector<std::unique_ptr<ColliderEntry>> spare_entries;
    bool pending = false;
    std::uint32_t next_serial = 1;

    ContactTracker contacts;
    DebugLines debug;
    std::vector<const btCollisionObject*> candidates;  // scratch for wheel casts
    std::vector<ColliderEntry*> rebuild_scratch;
    std::vector<btScalar> mass_scratch;  // rebuild_body's share of the mass per part
    std::vector<BodyEntry*> reshape_scratch;
    PhysicsWorld::StepTimes times;  // physics_step's clock, for benchmarks
    // Steps to go before Bullet's spare blocks are topped up, after a scene loads.
    static constexpr int kStepsUntilSpares = 2;
    int steps_until_spares = kStepsUntilSpares;

    // ---- structure (world_build.cpp)
    void queue(Rigidbody& rb);
    void queue(Collider& c);
    void remove(Rigidbody& rb);
    void remove(Collider& c);
    void add_wheel(WheelCollider& w);
    void remove_wheel(WheelCollider& w);
    // Builds what the enable hooks queued; cheap when nothing is.
    void sync_structure() {
        if (pending) build_pending();
    }
    void build_pending();
    void build_body(Rigidbody& rb);
    void gather(BodyEntry& b, GameObject& o, bool root);
    void attach_collider(Collider& c);
    ColliderEntry& make_entry(Collider& c, BodyEntry* body);
    // Takes an entry out of the world and its body; the caller frees it after rebuilding.
    std::unique_ptr<ColliderEntry> detach_entry(ColliderEntry& e);
    // Empties a detached entry and keeps it for make_entry.
    void recycle(std::unique_ptr<ColliderEntry> e);
    void rebuild_body(BodyEntry& b);
    void apply_mass(BodyEntry& b);
    void apply_constraints(BodyEntry& b);
    void readd(BodyEntry& b);
    void assign_wheels();
    BodyEntry* owner_of(Collider& c) const;
    void make_key(const Collider& c, ShapeKey& key) const;
    btTransform collider_pose(const ColliderEntry& e) const;   // from the scene
    static btTransform body_object_pose(const BodyEntry& b) {  // from the simulation
        return b.body->getWorldTransform() * b.com.inverse();
    }

    // ---- keeping up with the scene (world_sync.cpp)
    void sync_transforms();  // teleports: objects moved by code since the last look
    void teleport(BodyEntry& b);
    void poll_settings();  // changed fields of bodies and colliders
    void refresh_filter();

    // ---- the step (world_step.cpp)
    void step(float dt);
    void apply_forces(float dt, bool gravity_too);
    void finish_velocities(float dt);
    void write_back();

    // ---- wheels (world_wheels.cpp)
    void simulate_wheels(float dt);
    void cast_wheel(WheelCollider& w, const BodyEntry* own);
    void tyre_frame(WheelCollider& w, BodyEntry& b);
    void drive_wheel(WheelCollider& w, BodyEntry& b, float dt);
    static void push(BodyEntry& b, const btVector3& force, const btVector3& at);

    // ---- queries (world_query.cpp)
    struct RayResult {
        float distance = 0;
        btVector3 point{0, 0, 0}, normal{0, 0, 0};
        ColliderEntry* entry = nullptr;
    };
    bool raycast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask, RaycastHit* hit,
                 bool include_triggers);
    // Tests one collision object; keeps the nearer hit in `best`.
    void ray_object(const btCollisionObject& o, const btVector3& from, const btVector3& dir,
                    std::uint32_t mask, bool include_triggers, const BodyEntry* exclude,
                    RayResult& best) const;
    void collect_candidates(const btVector3& lo, const btVector3& hi, const BodyEntry* exclude);
};

}  // namespace vw::phys
