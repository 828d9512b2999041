#pragma once
// A scene object's place in the world: local position, rotation and scale under a parent.
// World values are derived on demand from the chain of parents.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace vw {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& game_object() const { return owner_; }

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat r);
    void set_local_scale(Vec3 s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    void set_position(Vec3 world);
    void set_rotation(Quat world);
    void set_position_and_rotation(Vec3 world, Quat rotation);

    // Degrees, each 0..360.
    Vec3 euler_angles() const { return rotation().euler_angles(); }
    Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
    void set_euler_angles(Vec3 degrees) { set_rotation(Quat::euler(degrees)); }
    void set_local_euler_angles(Vec3 degrees) { set_local_rotation(Quat::euler(degrees)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }

    void translate(Vec3 world_delta) { set_position(position() + world_delta); }
    void rotate(Vec3 local_euler_degrees) {
        set_local_rotation(local_rotation_ * Quat::euler(local_euler_degrees));
    }
    void look_at(Vec3 world_target, Vec3 up = Vec3::up()) {
        set_rotation(Quat::look_rotation(world_target - position(), up));
    }

    Transform* parent() const { return parent_; }
    Transform& root();
    // Reparents; keep_world leaves the world placement as it was (the default, as when a
    // designer drags an object under another).
    void set_parent(Transform* parent, bool keep_world = true);
    std::size_t child_count() const { return children_.size(); }
    Transform& child(std::size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Descendant by a path of child names, "Body/Wheels/FL"; nullptr when absent.
    Transform* find(std::string_view path) const;
    bool is_child_of(const Transform& ancestor) const;
    std::size_t sibling_index() const;

    // Bumped by every change that moves this object in the world by code (own or any
    // parent's); physics compares it to notice teleports.
    std::uint32_t version() const { return version_; }

  private:
    friend class GameObject;
    friend class Engine;
    friend class SceneLoader;
    void touch();
    void detach_from_parent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_ = Vec3::one();
    std::uint32_t version_ = 0;
};

}  // namespace vw
