#pragma once
// Which collider pairs touch, step after step, and the callbacks that follow from it: trigger
// enter, stay and exit for overlaps with a trigger, collision enter for solid pairs. Internal
// to src/platform/physics/.
//
// Callbacks run after the step, never inside Bullet, so a callback may move, deactivate or
// destroy anything. They are ordered by the pair's collider serials (creation order), and
// within a pair the lower serial's side goes first; each side reaches the collider's own
// object and, when different, the object of the body it moves with.
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/handle.hpp"
#include "platform/physics/collision.hpp"

namespace vw {
class Collider;
class GameObject;
}  // namespace vw

namespace vw::phys {

struct Impl;
struct ColliderEntry;

class ContactTracker {
  public:
    // Reads the dispatcher's contact manifolds after a step and queues the callbacks.
    void update(Impl& world);
    // Runs the queued callbacks. Each is skipped once its receiver is inactive or destroyed,
    // or either collider destroyed, by an earlier one.
    void deliver();
    // A collider left the world: its pairs end without an exit callback (as when its object
    // is deactivated or destroyed).
    void forget(std::uint32_t serial);
    void clear();
    // Room for what `moving` colliders (those on a body) can bring about in a step, taken
    // when the world's structure changes (a scene loads, a car spawns): the steps after it
    // then allocate nothing. A pile-up beyond that still works, and grows the lists.
    void reserve(std::size_t moving);
    std::size_t pair_count() const { return pairs_.size(); }

  private:
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

    struct Pair {
        std::uint64_t key = 0;  // lower serial in the high half
        Ref<Collider> a, b;
        bool trigger = false;
        bool touching = false;
        int missing = 0;              // steps a touching solid pair has had no contact manifold
        btVector3 approach{0, 0, 0};  // velocity of b relative to a before they touched
        float approach_speed2 = -1;
    };
    struct Seen {
        std::uint64_t key = 0;
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
        float distance = 0;
        btVector3 point{0, 0, 0};
        const btPersistentManifold* manifold = nullptr;
    };
    struct Event {
        Kind kind;
        Ref<GameObject> target;
        Ref<Collider> self, other;
        int collision = -1;  // index into collisions_
    };

    void step_pair(Pair& p, const Seen* s, Impl& world);
    void queue_side(Kind kind, ColliderEntry& self, Collider& other, int collision);
    void queue_pair(Kind kind, Pair& p, const Seen* s, Impl& world);
    int make_collision(ColliderEntry& self, ColliderEntry& other, const Seen& s, btVector3 rel_v);

    std::vector<Pair> pairs_, next_;
    std::vector<Seen> seen_;
    std::vector<Event> events_;
    std::vector<Collision> collisions_;  // reused, so a steady state allocates nothing
    std::size_t collisions_used_ = 0;
};

}  // namespace vw::phys
