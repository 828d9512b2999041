/*
 * Keeps a tree of scene objects consistent: scene membership and effective activity flow from
 * parent to children, while paths and lookups walk the same tree. set_active changes an object's
 * own flag, then update_active_in_hierarchy combines it with the parent's state, calls the engine
 * for each live component and recurses. Hooks can re-enter these methods, so the loops recheck
 * state as they go.
 */
#include "platform/core/game_object.hpp"

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)) {}

// Defined here because destroying components_ needs the complete Component type, which the header
// only forward-declares.
GameObject::~GameObject() = default;

void GameObject::adopt_scene(Scene* scene) {
    scene_ = scene;
    for (Transform* c : transform_.children()) c->game_object().adopt_scene(scene);
}

bool GameObject::is_dead(const Component& c) {
    return !c.alive();
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        p = t->game_object().name() + "/" + p;
    return p;
}

// Matches the registered type by address, so asking for a base type does not find a derived
// component, unlike the template version with its dynamic_cast.
Component* GameObject::get_component(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->type_ == &type && c->alive()) return c.get();
    return nullptr;
}

Component& GameObject::add_component(const TypeInfo& type) {
    auto c = type.create();
    Component& ref = *c;
    engine_.attach_component(*this, std::move(c), true);
    return ref;
}

void GameObject::set_active(bool active) {
    if (active_self_ == active || destroyed_) return;
    active_self_ = active;
    bool parent_active =
        !transform_.parent() || transform_.parent()->game_object().active_in_hierarchy();
    update_active_in_hierarchy(parent_active);
}

void GameObject::update_active_in_hierarchy(bool parent_active) {
    bool now = parent_active && active_self_;
    // An unchanged result ends the descent: a child that is itself switched off shields its
    // subtree when the parent turns on.
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    // Components are told on the way down, so a parent's hooks run before its children's.
    // A hook may switch this object again (an awake that hides its panel); that inner call
    // has then told everything below, so this one stops.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // The loop indexes and rereads size() because a hook may add components and reallocate the
        // vector.
        if (active_in_hierarchy_ != now) return;
        Component& c = *components_[i];
        if (!c.alive()) continue;
        if (now) {
            engine_.awaken(c);
            if (c.enabled()) engine_.deliver_enable(c);
        } else {
            engine_.deliver_disable(c);
            engine_.scheduler().stop_all(c);
        }
    }
    for (std::size_t i = 0; i < transform_.child_count(); ++i) {
        if (active_in_hierarchy_ != now) return;
        transform_.child(i).game_object().update_active_in_hierarchy(now);
    }
}

// An empty path returns this transform, and empty or "." parts are skipped, so "/A//B" equals
// "A/B". The first undestroyed child of a matching name is taken, without going back to try a
// later namesake.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->game_object().name() == part && !c->game_object().destroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

}  // namespace vw
