/*
 * Keeps a tree of transforms in which only local values are stored and world values are worked out
 * by walking up the parents. World setters convert to local space and go through the local
 * setters, which end in touch(), so the version of the object and its descendants rises.
 * Reparenting edits the parent link and the child list together.
 */
#include "platform/core/transform.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace vw {

void Transform::touch() {
    ++version_;
    // Descendants move with this object, so their versions must change too.
    for (Transform* c : children_) c->touch();
}

void Transform::set_local_position(Vec3 p) {
    local_position_ = p;
    touch();
}
void Transform::set_local_rotation(Quat r) {
    local_rotation_ = r.normalized();
    touch();
}
void Transform::set_local_scale(Vec3 s) {
    local_scale_ = s;
    touch();
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
    return parent_ ? parent_->lossy_scale().scaled(local_scale_) : local_scale_;
}

Vec3 Transform::transform_point(Vec3 local) const {
    // Scale, then rotation, then translation; the parent applies its own three to the result.
    Vec3 p = local_rotation_ * local.scaled(local_scale_) + local_position_;
    return parent_ ? parent_->transform_point(p) : p;
}

// An axis scaled to 0 cannot be undone, so it yields 0 instead of infinity or NaN.
static Vec3 safe_divide(Vec3 v, Vec3 s) {
    auto d = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    // The parents are undone first, from the root down, then this object's steps in reverse:
    // translation, rotation, scale.
    Vec3 p = parent_ ? parent_->inverse_transform_point(world) : world;
    return safe_divide(local_rotation_.inverse() * (p - local_position_), local_scale_);
}

void Transform::set_position(Vec3 world) {
    set_local_position(parent_ ? parent_->inverse_transform_point(world) : world);
}

void Transform::set_rotation(Quat world) {
    set_local_rotation(parent_ ? parent_->rotation().inverse() * world : world);
}

void Transform::set_position_and_rotation(Vec3 world, Quat r) {
    set_position(world);
    set_rotation(r);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::detach_from_parent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Relies on the parent listing this child, as set_parent() ensures; the other siblings keep
    // their order.
    sib.erase(std::find(sib.begin(), sib.end(), this));
    parent_ = nullptr;
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->is_child_of(*this))) return;  // no cycles
    // Read before detaching, because these values depend on the old parent chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    detach_from_parent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // An object belongs to its root's scene: moved under a kept object, it is kept too.
        owner_.adopt_scene(parent_->owner_.scene());
    }
    if (keep_world) {
        // parent_ is already the new parent here. The fields are written directly, so that one
        // touch() below covers all three.
        local_position_ = parent_ ? parent_->inverse_transform_point(wp) : wp;
        local_rotation_ = (parent_ ? parent_->rotation().inverse() * wr : wr).normalized();
        // A world scale of 2 under a parent of scale 4 becomes a local scale of 0.5.
        local_scale_ = parent_ ? safe_divide(ws, parent_->lossy_scale()) : ws;
    }
    touch();
}

bool Transform::is_child_of(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::size_t Transform::sibling_index() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<std::size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

}  // namespace vw
