#include "platform/physics/contact_tracker.hpp"

#include <algorithm>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/world_impl.hpp"

namespace vw::phys {

namespace {

// Metres of separation. Bullet keeps contact points up to 2 cm apart; the thresholds below
// give the states some hysteresis so resting contacts do not flicker.
constexpr float kTriggerEnter = 0.0f;   // a trigger pair starts overlapping
constexpr float kTriggerExit = 0.005f;  // and stops beyond this
constexpr float kTouch = 0.01f;         // solids touch
constexpr float kApart = 0.015f;        // and part beyond this
// Bullet drops a compound body's contact for a step when float noise lifts it off exactly
// resting contact; a pair missing for no longer than this has not parted.
constexpr int kGraceSteps = 3;

// What reserve() makes room for. A moving collider touches the road, a kerb, a car or two,
// a pick-up; a pair is up to four contact points (Bullet's manifold holds four) and up to
// four callbacks (both sides, each on its own object and its body's); a step rarely starts
// more collisions than there are moving colliders.
constexpr std::size_t kPairsPerMoving = 4, kSparePairs = 64;
constexpr std::size_t kPointsPerPair = 4, kEventsPerPair = 4;
constexpr std::size_t kPointsPerManifold = 4;

ColliderEntry* entry_of(const btCollisionObject* o, int child) {
    if (o->getUserIndex() == kBodyObject) {
        const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
        if (child >= 0 && child < static_cast<int>(b->solids.size())) return b->solids[child];
        return b->solids.size() == 1 ? b->solids[0] : nullptr;
    }
    if (o->getUserIndex() == kColliderObject)
        return static_cast<ColliderEntry*>(o->getUserPointer());
    return nullptr;
}

// Velocity of the entry's body at a point, as it was before the step's contacts acted.
btVector3 velocity_before(const ColliderEntry& e, const btVector3& p) {
    const BodyEntry* b = e.body;
    if (!b) return {0, 0, 0};
    return b->pre_v + b->pre_w.cross(p - b->pre_com);
}

}  // namespace

void ContactTracker::clear() {
    pairs_.clear();
    next_.clear();
    seen_.clear();
    events_.clear();
}

void ContactTracker::reserve(std::size_t moving) {
    const std::size_t pairs = kPairsPerMoving * moving + kSparePairs;
    pairs_.reserve(pairs);
    next_.reserve(pairs);
    seen_.reserve(kPointsPerPair * pairs);
    events_.reserve(kEventsPerPair * pairs);
    const std::size_t collisions = std::max(moving, kSparePairs);
    collisions_.reserve(collisions);
    while (collisions_.size() < collisions) {
        collisions_.emplace_back();
        collisions_.back().contacts.reserve(kPointsPerManifold);
    }
}

void ContactTracker::forget(std::uint32_t serial) {
    std::erase_if(pairs_, [serial](const Pair& p) {
        return static_cast<std::uint32_t>(p.key >> 32) == serial ||
               static_cast<std::uint32_t>(p.key) == serial;
    });
}

void ContactTracker::update(Impl& world) {
    seen_.clear();
    events_.clear();
    collisions_used_ = 0;
    btDispatcher& d = *world.dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        for (int j = 0, count = m->getNumContacts(); j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderEntry* a = entry_of(m->getBody0(), pt.m_index0);
            ColliderEntry* b = entry_of(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            if (a->collider->serial() > b->collider->serial()) std::swap(a, b);
            Seen s;
            s.key =
                (static_cast<std::uint64_t>(a->collider->serial()) << 32) | b->collider->serial();
            s.a = a;
            s.b = b;
            s.distance = pt.getDistance();
            s.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            s.manifold = m;
            seen_.push_back(s);
        }
    }
    // One entry per pair: its deepest point.
    std::sort(seen_.begin(), seen_.end(), [](const Seen& x, const Seen& y) {
        return x.key != y.key ? x.key < y.key : x.distance < y.distance;
    });
    seen_.erase(std::unique(seen_.begin(), seen_.end(),
                            [](const Seen& x, const Seen& y) { return x.key == y.key; }),
                seen_.end());

    // Walk last step's pairs and this step's side by side, both in key order.
    next_.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < seen_.size()) {
        if (j == seen_.size() || (i < pairs_.size() && pairs_[i].key < seen_[j].key)) {
            Pair& gone = pairs_[i++];
            if (gone.trigger && gone.touching) queue_pair(Kind::TriggerExit, gone, nullptr, world);
            if (!gone.trigger && gone.touching && gone.missing < kGraceSteps) {
                ++gone.missing;
                next_.push_back(gone);
            }
            continue;
        }
        const Seen& s = seen_[j++];
        Pair p;
        if (i < pairs_.size() && pairs_[i].key == s.key) {
            p = pairs_[i++];
            p.missing = 0;
        } else {
            p.key = s.key;
            p.a = Ref<Collider>(s.a->collider);
            p.b = Ref<Collider>(s.b->collider);
            p.trigger = s.a->trigger || s.b->trigger;
        }
        step_pair(p, &s, world);
        next_.push_back(p);
    }
    pairs_.swap(next_);
}

void ContactTracker::step_pair(Pair& p, const Seen* s, Impl& world) {
    if (p.trigger) {
        const bool inside = s->distance < (p.touching ? kTriggerExit : kTriggerEnter);
        if (inside)
            queue_pair(p.touching ? Kind::TriggerStay : Kind::TriggerEnter, p, s, world);
        else if (p.touching)
            queue_pair(Kind::TriggerExit, p, s, world);
        p.touching = inside;
        return;
    }
    if (p.touching) {
        if (s->distance > kApart) {
            p.touching = false;
            p.approach_speed2 = -1;
        }
        return;
    }
    // Bullet may slow an approaching pair a step before they touch; the impact speed is the
    // fastest approach seen on the way in.
    const btVector3 rel = velocity_before(*s->b, s->point) - velocity_before(*s->a, s->point);
    if (rel.length2() > p.approach_speed2) {
        p.approach = rel;
        p.approach_speed2 = rel.length2();
    }
    if (s->distance < kTouch) {
        p.touching = true;
        queue_pair(Kind::CollisionEnter, p, s, world);
    }
}

void ContactTracker::queue_pair(Kind kind, Pair& p, const Seen* s, Impl&) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b || !a->entry_ || !b->entry_) return;
    int ca = -1, cb = -1;
    if (kind == Kind::CollisionEnter) {
        ca = make_collision(*a->entry_, *b->entry_, *s, p.approach);
        cb = make_collision(*b->entry_, *a->entry_, *s, -p.approach);
    }
    queue_side(kind, *a->entry_, *b, ca);
    queue_side(kind, *b->entry_, *a, cb);
}

void ContactTracker::queue_side(Kind kind, ColliderEntry& self, Collider& other, int collision) {
    GameObject& own = self.collider->game_object();
    events_.push_back({kind, Ref<GameObject>(&own), Ref<Collider>(self.collider),
                       Ref<Collider>(&other), collision});
    if (self.body && &self.body->rb->game_object() != &own)
        events_.push_back({kind, Ref<GameObject>(&self.body->rb->game_object()),
                           Ref<Collider>(self.collider), Ref<Collider>(&other), collision});
}

int ContactTracker::make_collision(ColliderEntry& self, ColliderEntry& other, const Seen& s,
                                   btVector3 rel_v) {
    if (collisions_used_ == collisions_.size()) collisions_.emplace_back();
    Collision& c = collisions_[collisions_used_];
    c.collider = other.collider;
    c.game_object = &other.collider->game_object();
    c.rigidbody = other.body ? other.body->rb : nullptr;
    c.relative_velocity = to_vec(rel_v);
    c.contacts.clear();
    const btPersistentManifold& m = *s.manifold;
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& pt = m.getContactPoint(j);
        const ColliderEntry* e0 = entry_of(m.getBody0(), pt.m_index0);
        const ColliderEntry* e1 = entry_of(m.getBody1(), pt.m_index1);
        // Bullet's normal points from body 1 towards body 0.
        float toward_self;
        if (e0 == &self && e1 == &other)
            toward_self = 1;
        else if (e0 == &other && e1 == &self)
            toward_self = -1;
        else
            continue;
        ContactPoint cp;
        cp.point = to_vec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = to_vec(pt.m_normalWorldOnB * toward_self);
        cp.separation = pt.getDistance();
        cp.this_collider = self.collider;
        cp.other_collider = other.collider;
        c.contacts.push_back(cp);
    }
    return static_cast<int>(collisions_used_++);
}

void ContactTracker::deliver() {
    for (const Event& ev : events_) {
        GameObject* target = ev.target.get();
        Collider* self = ev.self.get();
        Collider* other = ev.other.get();
        if (!target || !self || !other || !target->active_in_hierarchy()) continue;
        // By index: a callback may add components to its own object.
        for (std::size_t k = 0; k < target->components().size(); ++k) {
            Component& c = *target->components()[k];
            if (!c.alive() || !c.enabled()) continue;
            switch (ev.kind) {
                case Kind::TriggerEnter:
                    c.on_trigger_enter(*other);
                    break;
                case Kind::TriggerStay:
                    c.on_trigger_stay(*other);
                    break;
                case Kind::TriggerExit:
                    c.on_trigger_exit(*other);
                    break;
                case Kind::CollisionEnter:
                    c.on_collision_enter(collisions_[ev.collision]);
                    break;
            }
            if (!ev.target || !target->active_in_hierarchy() || !ev.self || !ev.other) break;
        }
    }
}

}  // namespace vw::phys
