// Building and taking apart the world's entries as components come and go.
#include <algorithm>

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include "platform/core/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/physics/world_impl.hpp"

namespace vw::phys {

namespace {

// Bullet multiplies the two frictions of a contact; two default surfaces then meet at 0.6.
constexpr float kSurfaceFriction = 0.7746f;

// One half of a pair as the filter sees it. A null owner means a static collider, and `layers` is
// a bit set because one body may carry solids from several layers.
struct Side {
    const BodyEntry* owner = nullptr;
    bool trigger = false;
    bool dynamic = false;
    std::uint32_t layers = 0;
};

Side side_of(const btCollisionObject* o) {
    Side s;
    // The user index says which entry type the user pointer holds, so it decides the cast. A
    // body's object stands for its solids together; a collider with its own object is a trigger or
    // a static.
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
        s.owner = b;
        s.dynamic = !b->kinematic;
        s.layers = b->layer_bits;
    } else if (o->getUserIndex() == kColliderObject) {
        auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
        s.owner = e->body;
        s.trigger = e->trigger;
        s.layers = 1u << e->layer;
    }
    return s;
}

template <class T>
void erase_one(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

}  // namespace

// Which pairs Bullet looks at: never a body with its own triggers, never two static
// colliders, never two solids of which neither is dynamic; then the layer matrix.
class OverlapFilter : public btOverlapFilterCallback {
  public:
    explicit OverlapFilter(const Impl& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Side a = side_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
        Side b = side_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a.owner && a.owner == b.owner) return false;
        // A static trigger is dropped here too, so it meets objects that belong to a body but not
        // static colliders.
        if (!a.owner && !b.owner) return false;
        if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
        // Clearing the lowest set bit visits each layer of `a` once: 0b1010 tests rows 1 and 3.
        // One permitted combination admits the whole pair, and a body without solids has no bits
        // and meets nothing. Just the rows of `a` are read, so the matrix must be symmetric for
        // the answer not to depend on pair order.
        for (std::uint32_t bits = a.layers; bits; bits &= bits - 1)
            if (world_.layer_rows[__builtin_ctz(bits)] & b.layers) return true;
        return false;
    }

  private:
    const Impl& world_;
};

// Bullet's configuration, with several contact points per step for hulls and capsules so that
// they lie still instead of rocking on one point at a time. Not for spheres: they touch at one
// point anyway, and the extra ones would hold a resting ball a hair above the ground, where a
// compound body loses its contact to float noise now and then.
class CollisionConfig : public btDefaultCollisionConfiguration {
  public:
    // The base class is built first, so its penetration solver exists by now. The multipoint
    // setting changes the base's own create function and leaves single_point_ alone.
    CollisionConfig() : single_point_(m_pdSolver) { setConvexConvexMultipointIterations(3, 3); }
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int a, int b) override {
        const bool sphere = a == SPHERE_SHAPE_PROXYTYPE || b == SPHERE_SHAPE_PROXYTYPE;
        const bool special =
            a == b || a == TRIANGLE_SHAPE_PROXYTYPE || b == TRIANGLE_SHAPE_PROXYTYPE;
        // Sphere against sphere and sphere against triangle keep Bullet's dedicated algorithms. A
        // compound is not convex, so it takes the default path, and its children are looked up
        // here again by their own types.
        if (sphere && !special && btBroadphaseProxy::isConvex(a) && btBroadphaseProxy::isConvex(b))
            return &single_point_;
        return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(a, b);
    }

  private:
    btConvexConvexAlgorithm::CreateFunc single_point_;
};

Impl::Impl(Engine& e) : engine(e) {
    config = std::make_unique<CollisionConfig>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    // Gravity, drag and forces are integrated by the world itself (world_step.cpp).
    world->setGravity(btVector3(0, 0, 0));
    // Static objects are refreshed when they move, not every step.
    world->setForceUpdateAllAabbs(false);
    world->getSolverInfo().m_numIterations = 10;
    filter = std::make_unique<OverlapFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    layer_rows.fill(~0u);
}

Impl::~Impl() {
    // Normally empty by now: the host destroys the engine's objects first.
    for (auto& b : bodies) {
        world->removeRigidBody(b->body.get());
        if (b->ref) b->rb->entry_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object) world->removeCollisionObject(c->object.get());
        if (c->ref) c->collider->entry_ = nullptr;
    }
    for (WheelCollider* w : wheels) {
        w->body_ = nullptr;
        w->registered_ = false;
    }
    contacts.clear();
    graveyard.clear();
    colliders.clear();
    bodies.clear();
    // The world goes while the broadphase, solver and dispatcher it points at still exist. The
    // pair cache holds a plain pointer to the filter, so that is unhooked before the filter is
    // freed.
    world.reset();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
    filter.reset();
}

// ---- queueing -------------------------------------------------------------------------

void Impl::queue(Rigidbody& rb) {
    // Queuing twice is harmless: build_pending skips a body that already has an entry.
    pending_bodies.emplace_back(&rb);
    pending = true;
    wheels_dirty = true;
}

void Impl::queue(Collider& c) {
    // Numbered when first enabled, so that callbacks follow the order colliders were made
    // in, not the order the world got round to building them.
    if (c.serial_ == 0) c.serial_ = next_serial++;
    pending_colliders.emplace_back(&c);
    pending = true;
}

void Impl::add_wheel(WheelCollider& w) {
    if (w.registered_) return;
    w.registered_ = true;
    wheels.push_back(&w);
    wheels_dirty = true;
    pending = true;
}

void Impl::remove_wheel(WheelCollider& w) {
    if (!w.registered_) return;
    w.registered_ = false;
    erase_one(wheels, &w);
    erase_one(loose_wheels, &w);
    if (w.body_) erase_one(w.body_->wheels, &w);
    w.body_ = nullptr;
    w.grounded_ = false;
}

void Impl::build_pending() {
    // Lowered first, so that anything queued during the build raises it again.
    pending = false;
    // Bodies first, so that colliders find the body they belong to.
    for (std::size_t i = 0; i < pending_bodies.size(); ++i) {
        // Indexing stays valid if the list grows meanwhile. Bodies destroyed since queuing, queued
        // twice or disabled again are skipped.
        Rigidbody* rb = pending_bodies[i].get();
        if (rb && !rb->entry_ && rb->is_active_and_enabled()) build_body(*rb);
    }
    pending_bodies.clear();
    for (std::size_t i = 0; i < pending_colliders.size(); ++i) {
        Collider* c = pending_colliders[i].get();
        // Colliders that build_body has just gathered already have an entry and are passed over
        // here.
        if (c && !c->entry_ && c->is_active_and_enabled()) attach_collider(*c);
    }
    pending_colliders.clear();
    // These entries changed owner. Their shapes had to outlive the old body's compound, which
    // gather has replaced by now.
    for (auto& dead : graveyard) recycle(std::move(dead));
    graveyard.clear();
    if (wheels_dirty) assign_wheels();
    // The difference is the number of colliders that belong to bodies: 10 entries with 7 static
    // ones reserve for 3.
    contacts.reserve(colliders.size() - statics.size());
}

// ---- bodies ---------------------------------------------------------------------------

void Impl::build_body(Rigidbody& rb) {
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& b = *owned;
    b.rb = &rb;
    b.ref = Ref<Rigidbody>(&rb);
    b.transform = &rb.transform();
    b.empty = std::make_unique<btEmptyShape>();
    // Mass and inertia are placeholders that rebuild_body settles. With no motion state, poses are
    // read and set on the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.empty.get(), btVector3(1, 1, 1));
    info.m_friction = kSurfaceFriction;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    b.body->setWorldTransform(world_pose(*b.transform));
    b.slot = bodies.size();
    bodies.push_back(std::move(owned));
    rb.entry_ = &b;

    gather(b, rb.game_object(), true);
    b.version = b.transform->version();
    rebuild_body(b);
    if (!b.kinematic) {
        // Set after rebuild_body, which has put the constraint factors in place: a saved (3, 2, 0)
        // with Y frozen becomes (3, 0, 0).
        b.body->setLinearVelocity(bt(rb.velocity_) * b.body->getLinearFactor());
        b.body->setAngularVelocity(bt(rb.angular_velocity_) * b.body->getAngularFactor());
    }
    // Joining the world last lets the overlap filter see the final layers and kinematic state.
    world->addRigidBody(b.body.get());
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    wheels_dirty = true;
}

// Every enabled collider on the body's object and below it, down to the next body.
void Impl::gather(BodyEntry& b, GameObject& o, bool root) {
    // An inactive object ends the search through its whole branch, and so does a child with an
    // enabled body of its own; a disabled body does not.
    if (!o.active_in_hierarchy()) return;
    if (!root)
        if (Rigidbody* other = o.get_component<Rigidbody>(); other && other->enabled()) return;
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        auto* c = dynamic_cast<Collider*>(o.components()[i].get());
        if (!c || !c->alive() || !c->enabled()) continue;
        if (c->entry_) {
            // It was static, or part of a body above: it moves over to this one.
            BodyEntry* old = c->entry_->body;
            const bool solid = !c->entry_->trigger;
            // The old entry waits in the graveyard because the old body's compound still points at
            // its shape until the rebuild below. make_entry then builds a fresh entry for the new
            // body.
            graveyard.push_back(detach_entry(*c->entry_));
            if (old && solid) rebuild_body(*old);
        }
        make_entry(*c, &b);
    }
    for (Transform* child : o.transform().children()) gather(b, child->game_object(), false);
}

void Impl::remove(Rigidbody& rb) {
    BodyEntry* b = rb.entry_;
    if (!b) return;
    // Kept on the component so that build_body can hand the motion back when the body is enabled
    // again.
    rb.velocity_ = to_vec(b->body->getLinearVelocity());
    rb.angular_velocity_ = to_vec(b->body->getAngularVelocity());
    world->removeRigidBody(b->body.get());
    // Its colliders go too, solids then triggers, each in order; those still enabled come
    // back as static ones or as parts of a body further up. Detaching takes an entry off its
    // list.
    for (std::vector<ColliderEntry*>* parts : {&b->solids, &b->triggers})
        while (!parts->empty()) {
            // Read before recycling, which wipes the entry.
            Collider* c = parts->front()->collider;
            recycle(detach_entry(*parts->front()));  // the body goes too: nothing is rebuilt
            if (c->is_active_and_enabled()) queue(*c);
        }
    for (WheelCollider* w : b->wheels) w->body_ = nullptr;
    wheels_dirty = true;
    pending = true;
    rb.entry_ = nullptr;
    const std::size_t slot = b->slot;
    // The last body takes the freed slot: removing slot 1 of 4 moves slot 3 there. If the body is
    // itself last, the swap changes nothing. Popping frees the entry, so `b` is invalid
    // afterwards.
    std::swap(bodies[slot], bodies.back());
    bodies[slot]->slot = slot;
    bodies.pop_back();
}

void Impl::rebuild_body(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    // Taken out and put back, so that Bullet makes new bounds and pairs for the new shape and the
    // filter runs again. A body not yet in the world is left for the caller to add.
    const bool in_world = b.body->isInWorld();
    if (in_world) world->removeRigidBody(b.body.get());
    const btTransform object = body_object_pose(b);
    const btVector3 old_com = b.body->getCenterOfMassPosition();

    // Mass spread over the solid colliders by volume.
    const std::size_t n = b.solids.size();
    // A mass of zero or less counts as 1 here, which is enough because the inertia is divided by
    // the same mass again.
    const float mass = rb.mass > 0 ? rb.mass : 1.0f;
    btTransform principal = btTransform::getIdentity();
    // A solid cube of side 1 has inertia m·(1 + 1)/12 = m/6 about each axis.
    b.unit_inertia = btVector3(1, 1, 1) / 6.0f;  // a 1 m cube, for bodies with no solid shape
    if (n > 0) {
        float volume = 0;
        for (ColliderEntry* s : b.solids) volume += s->shape.volume;
        std::vector<btScalar>& masses = mass_scratch;
        masses.assign(n, 0);
        btCompoundShape parts(false, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            // With mass 10, volumes 3 and 1 get 7.5 and 2.5; if the volumes add up to 0 the shares
            // are equal.
            masses[i] = volume > 0 ? mass * b.solids[i]->shape.volume / volume
                                   : mass / static_cast<float>(n);
            // A flat part beside solid ones would get 0, and Bullet expects a positive mass for
            // each child.
            masses[i] = std::max(masses[i], mass * 1e-6f);
            parts.addChildShape(b.solids[i]->rel, b.solids[i]->shape.shape.get());
        }
        btVector3 inertia;
        parts.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // Bullet reads zero inertia as a body that cannot be turned about that axis, so thin
        // shapes keep a small value.
        inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f) * mass);
        b.unit_inertia = inertia / mass;
    }
    b.automatic_com = rb.automatic_center_of_mass;
    if (b.automatic_com) {
        b.com = principal;
        rb.center_of_mass = to_vec(principal.getOrigin());
    } else {
        b.com = btTransform(principal.getBasis(), bt(rb.center_of_mass));
    }
    b.com_override = rb.center_of_mass;

    auto compound = std::make_unique<btCompoundShape>(n > 8, static_cast<int>(n));
    // Bullet puts a body's origin at its centre of mass, so children are moved from the object's
    // frame into that one.
    const btTransform to_com = b.com.inverse();
    b.layer_bits = 0;
    for (std::size_t i = 0; i < n; ++i) {
        b.solids[i]->child = static_cast<int>(i);
        compound->addChildShape(to_com * b.solids[i]->rel, b.solids[i]->shape.shape.get());
        b.layer_bits |= 1u << b.solids[i]->layer;
    }
    // The body is pointed at the new shape before the assignment below frees the old compound.
    b.body->setCollisionShape(n > 0 ? static_cast<btCollisionShape*>(compound.get())
                                    : b.empty.get());
    b.compound = std::move(compound);

    // The object stays where it is; the centre of mass may move within it.
    const btTransform frame = object * b.com;
    btVector3 v = b.body->getLinearVelocity();
    const btVector3 w = b.body->getAngularVelocity();
    // Under spin, another point has another speed: with w = (0, 2, 0) and a shift of (1, 0, 0), v
    // gains (0, 0, -2).
    v += w.cross(frame.getOrigin() - old_com);
    b.body->setCenterOfMassTransform(frame);
    // Bullet derives a kinematic body's velocity from the difference between these two poses, so a
    // stale one would turn the shift into motion.
    b.body->setInterpolationWorldTransform(frame);
    b.body->setLinearVelocity(v);
    // Runs after the frame is set, since the world inertia depends on the body's orientation.
    apply_mass(b);
    apply_constraints(b);
    if (in_world) {
        world->addRigidBody(b.body.get());
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void Impl::apply_mass(BodyEntry& b) {
    const Rigidbody& rb = *b.rb;
    b.mass = rb.mass;
    b.kinematic = rb.is_kinematic;
    if (b.kinematic) {
        // With mass 0 no impulse can move the body; the velocities are cleared so that motion from
        // its dynamic time does not linger.
        b.body->setMassProps(0, btVector3(0, 0, 0));
        b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // Bullet treats mass 0 as immovable, so a dynamic body gets a small floor. The inertia
        // scales along: a 12 kg body without solids gets 12/6 = 2 per axis.
        const float m = std::max(rb.mass, 1e-4f);
        b.body->setMassProps(m, b.unit_inertia * m);
        b.body->setCollisionFlags(b.body->getCollisionFlags() &
                                  ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    b.body->updateInertiaTensor();
}

void Impl::apply_constraints(BodyEntry& b) {
    int flags = 0;
    for (RigidbodyConstraints c : b.rb->constraints) flags |= static_cast<int>(c);
    b.constraints = flags;
    auto free = [&](RigidbodyConstraints c) { return (flags & static_cast<int>(c)) ? 0.0f : 1.0f; };
    using RC = RigidbodyConstraints;
    // A factor of 0 stops motion along that world axis, so freezing X and Z gives (0, 1, 0).
    b.body->setLinearFactor(
        btVector3(free(RC::FreezePositionX), free(RC::FreezePositionY), free(RC::FreezePositionZ)));
    b.body->setAngularFactor(
        btVector3(free(RC::FreezeRotationX), free(RC::FreezeRotationY), free(RC::FreezeRotationZ)));
}

void Impl::readd(BodyEntry& b) {
    // Re-adding sends the body's pairs through the overlap filter again.
    world->removeRigidBody(b.body.get());
    world->addRigidBody(b.body.get());
    b.body->forceActivationState(DISABLE_DEACTIVATION);
}

// ---- colliders ------------------------------------------------------------------------

BodyEntry* Impl::owner_of(Collider& c) const {
    // The nearest active body wins, starting with the collider's own object. Its entry_ is null if
    // it has not been built yet, which is why build_pending handles bodies first.
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->game_object().get_component<Rigidbody>();
            rb && rb->is_active_and_enabled())
            return rb->entry_;
    return nullptr;
}

void Impl::attach_collider(Collider& c) {
    BodyEntry* owner = owner_of(c);
    make_entry(c, owner);
    // A trigger adds no mass and has an object of its own, so the compound can stay as it is.
    if (owner && !c.is_trigger) rebuild_body(*owner);
}

void Impl::make_key(const Collider& c, ShapeKey& key) const {
    // Slots 8 to 11 belong to the scale and the trigger flag, leaving 0 to 7 for the shape. They
    // are written after shape_key because that may assign the whole array, as SphereCollider does.
    key = ShapeKey{};
    c.shape_key(key);
    const Vec3 s = c.transform().lossy_scale();
    key.values[8] = s.x;
    key.values[9] = s.y;
    key.values[10] = s.z;
    key.values[11] = c.is_trigger ? 1.0f : 0.0f;
}

btTransform Impl::collider_pose(const ColliderEntry& e) const {
    const Transform& t = *e.transform;
    return btTransform(bt(t.rotation()), bt(t.transform_point(e.collider->shape_center())));
}

ColliderEntry& Impl::make_entry(Collider& c, BodyEntry* body) {
    std::unique_ptr<ColliderEntry> owned;
    if (spare_entries.empty()) {
        owned = std::make_unique<ColliderEntry>();
    } else {
        owned = std::move(spare_entries.back());
        spare_entries.pop_back();
    }
    ColliderEntry& e = *owned;
    e.collider = &c;
    e.ref = Ref<Collider>(&c);
    e.transform = &c.transform();
    e.body = body;
    e.trigger = c.is_trigger;
    // Clamped so that shifting 1u by it stays defined: layer 40 counts as 31.
    e.layer = std::clamp(c.game_object().layer(), 0, 31);
    if (c.serial_ == 0) c.serial_ = next_serial++;
    c.build_shape(e.shape, e.transform->lossy_scale());
    make_key(c, e.key);
    e.version = e.transform->version();
    e.slot = colliders.size();
    colliders.push_back(std::move(owned));
    if (spare_entries.capacity() < colliders.capacity())
        spare_entries.reserve(colliders.capacity());
    c.entry_ = &e;

    const btTransform pose = collider_pose(e);
    if (body) {
        // Relative to the object, not to the centre of mass, so it still holds when the latter
        // moves.
        e.rel = world_pose(*body->transform).inverse() * pose;
        if (!e.trigger) {
            // A solid gets no Bullet object of its own; it collides once the caller has run
            // rebuild_body.
            body->solids.push_back(&e);
            return e;
        }
        body->triggers.push_back(&e);
    } else {
        e.static_slot = statics.size();
        statics.push_back(&e);
    }
    e.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *e.object;
    o.setCollisionShape(e.shape.shape.get());
    o.setWorldTransform(body ? body_object_pose(*body) * e.rel : pose);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(kSurfaceFriction);
    o.setUserPointer(&e);
    o.setUserIndex(kColliderObject);
    world->addCollisionObject(&o);
    // Statics sleep so that Bullet leaves their bounds alone until they move.
    o.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    return e;
}

// Unhooks an entry and hands it to the caller, who must keep a body's solid until that body is
// rebuilt or gone from the world, since its compound still points at the shape.
std::unique_ptr<ColliderEntry> Impl::detach_entry(ColliderEntry& e) {
    contacts.forget(e.collider->serial_);
    if (e.object) world->removeCollisionObject(e.object.get());
    if (e.body) {
        erase_one(e.trigger ? e.body->triggers : e.body->solids, &e);
    } else if (e.static_slot < statics.size() && statics[e.static_slot] == &e) {
        // The last static fills the gap, and its own index is corrected to match.
        statics[e.static_slot] = statics.back();
        statics[e.static_slot]->static_slot = e.static_slot;
        statics.pop_back();
    }
    e.collider->entry_ = nullptr;
    const std::size_t slot = e.slot;
    std::swap(colliders[slot], colliders.back());
    colliders[slot]->slot = slot;
    std::unique_ptr<ColliderEntry> owned = std::move(colliders.back());
    colliders.pop_back();
    return owned;
}

void Impl::recycle(std::unique_ptr<ColliderEntry> e) {
    if (!e) return;
    *e = ColliderEntry{};  // its Bullet shape and object go back to Bullet's free lists
    spare_entries.push_back(std::move(e));
}

void Impl::remove(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    BodyEntry* body = e->body;
    const bool solid = !e->trigger;
    auto dead = detach_entry(*e);
    if (body && solid) rebuild_body(*body);  // before the shape it pointed at goes
    recycle(std::move(dead));
}

// ---- wheels ---------------------------------------------------------------------------

void Impl::assign_wheels() {
    wheels_dirty = false;
    // The lists are built anew, so a wheel ends up with one body or in loose_wheels. Unlike in
    // owner_of, a body without an entry is passed over and the search goes on upward.
    for (auto& b : bodies) b->wheels.clear();
    loose_wheels.clear();
    for (WheelCollider* w : wheels) {
        BodyEntry* owner = nullptr;
        for (Transform* t = &w->transform(); t && !owner; t = t->parent())
            if (Rigidbody* rb = t->game_object().get_component<Rigidbody>(); rb && rb->entry_)
                owner = rb->entry_;
        w->body_ = owner;
        (owner ? owner->wheels : loose_wheels).push_back(w);
    }
}

}  // namespace vw::phys
