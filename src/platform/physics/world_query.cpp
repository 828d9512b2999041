// Ray casts and the broadphase queries behind them.
#include <algorithm>

#include "platform/physics/collider.hpp"
#include "platform/physics/shape_raycast.hpp"
#include "platform/physics/world_impl.hpp"

namespace vw::phys {

namespace {

// Ray against one shape placed at `pose` (world); keeps the hit when nearer than `best`.
void ray_placed(const ColliderEntry& e, const btTransform& pose, const btVector3& from,
                const btVector3& dir, Impl::RayResult& best) {
    // The shape is tested in its own frame: the origin takes the whole inverse, the direction just
    // its rotation. A rigid pose keeps lengths, so t is also the world distance. With an unturned
    // pose at z = 10 and a ray from 0 along +z, the local origin is z = -10 and t = 9 means world
    // z = 9.
    const btTransform inv = pose.inverse();
    float t;
    btVector3 n;
    if (!ray_shape(e.shape, inv(from), inv.getBasis() * dir, best.distance, t, n)) return;
    // Until an entry is set, best.distance is the cast's limit, so a hit at exactly that distance
    // is kept; afterwards a tie stays with the shape found first.
    if (best.entry && t >= best.distance) return;
    best.distance = t;
    best.point = from + dir * t;
    best.normal = pose.getBasis() * n;
    best.entry = const_cast<ColliderEntry*>(&e);
}

struct RayQuery : btBroadphaseRayCallback {
    RayQuery(const Impl& w, const btVector3& from, const btVector3& dir, float max,
             std::uint32_t mask, bool triggers)
        : world(w), from(from), dir(dir), mask(mask), triggers(triggers) {
        // Bullet's tree walk reads these base fields, so they must be filled before rayTest. A
        // zero component gets a huge inverse instead of a division by zero; -0.5 gives -2 and sign
        // 1, which makes the box's upper face the near one.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = max;
        best.distance = max;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        world.ray_object(*static_cast<const btCollisionObject*>(proxy->m_clientObject), from, dir,
                         mask, triggers, nullptr, best);
        return true;
    }
    const Impl& world;
    btVector3 from, dir;
    std::uint32_t mask;
    bool triggers;
    Impl::RayResult best;
};

struct BoxQuery : btBroadphaseAabbCallback {
    explicit BoxQuery(std::vector<const btCollisionObject*>& out, const BodyEntry* exclude)
        : out(out), exclude(exclude) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kBodyObject) {
            if (o->getUserPointer() != exclude) out.push_back(o);
        } else if (o->getUserIndex() == kColliderObject) {
            const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
            if (!e->trigger) out.push_back(o);  // a body's own parts are in its compound
        }
        return true;
    }
    std::vector<const btCollisionObject*>& out;
    const BodyEntry* exclude;
};

}  // namespace

void Impl::ray_object(const btCollisionObject& o, const btVector3& from, const btVector3& dir,
                      std::uint32_t mask, bool include_triggers, const BodyEntry* exclude,
                      RayResult& best) const {
    if (o.getUserIndex() == kBodyObject) {
        const auto* b = static_cast<const BodyEntry*>(o.getUserPointer());
        if (b == exclude || b->solids.empty()) return;
        // This is the centre-of-mass frame, and the compound's children are placed in it, unlike
        // ColliderEntry::rel. Parts are tested one by one so that the mask works per collider:
        // mask 5 takes layer 2 (5 >> 2 = 1) and skips layer 1 (5 >> 1 = 2).
        const btTransform& frame = o.getWorldTransform();
        for (const ColliderEntry* s : b->solids)
            if ((mask >> s->layer) & 1u)
                ray_placed(*s, frame * b->compound->getChildTransform(s->child), from, dir, best);
    } else if (o.getUserIndex() == kColliderObject) {
        const auto* e = static_cast<const ColliderEntry*>(o.getUserPointer());
        // Statics have a null body, so without the first test a cast that excludes nothing would
        // skip them.
        if (e->body && e->body == exclude) return;
        if (e->trigger && !include_triggers) return;
        if (!((mask >> e->layer) & 1u)) return;
        ray_placed(*e, o.getWorldTransform(), from, dir, best);
    }
}

bool Impl::raycast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask, RaycastHit* hit,
                   bool include_triggers) {
    // Colliders enabled and objects moved since the last step must be in place before the cast.
    // Changed settings are not polled here; step does that.
    sync_structure();
    sync_transforms();
    const float length = direction.length();
    // The negated comparison also turns away a NaN distance. An infinite one passes and is capped
    // below, which keeps the end point finite.
    if (length < 1e-12f || !(max_distance > 0)) return false;
    max_distance = std::min(max_distance, 1e6f);
    const btVector3 from = bt(origin), dir = bt(direction) / length;
    const btVector3 to = from + dir * max_distance;
    RayQuery q(*this, from, dir, max_distance, mask.value, include_triggers);
    broadphase->rayTest(from, to, q);
    if (debug.enabled())
        debug.line(origin, to_vec(q.best.entry ? q.best.point : to),
                   q.best.entry ? Color{1, 0.2f, 0.2f, 1} : Color{0.6f, 0.6f, 0.6f, 1});
    // On a miss the caller's hit is left as it was.
    if (!q.best.entry) return false;
    if (hit) {
        hit->point = to_vec(q.best.point);
        hit->normal = to_vec(q.best.normal);
        hit->distance = q.best.distance;
        hit->collider = q.best.entry->collider;
    }
    return true;
}

void Impl::collect_candidates(const btVector3& lo, const btVector3& hi, const BodyEntry* exclude) {
    // The list is shared scratch: it holds until the next call, so each cast must use it before
    // another box is collected.
    candidates.clear();
    BoxQuery q(candidates, exclude);
    broadphase->aabbTest(lo, hi, q);
}

}  // namespace vw::phys
