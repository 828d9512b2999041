#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
// Objects are created and destroyed through the Engine, which owns them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/transform.hpp"

namespace vw {

class Component;
class Engine;
class Scene;
struct TypeInfo;

class GameObject final : public Handled {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }  // 0..31
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Activation runs enable hooks below; deactivation runs disable hooks and ends the
    // timed sequences of every component below.
    void set_active(bool active);

    Scene* scene() const { return scene_; }
    // "Root/Child/Grandchild".
    std::string path() const;
    bool destroyed() const { return destroyed_; }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !is_dead(*c)) return t;
        return nullptr;
    }
    template <class T>
    void get_components(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !is_dead(*c)) out.push_back(t);
    }
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const;
    template <class T>
    T* get_component_in_parent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->game_object().get_component<T>()) return c;
        return nullptr;
    }
    Component* get_component(const TypeInfo& type) const;

    // Adds a component of a registered type; runs its awake (and enable) hooks at once when
    // this object is active.
    template <class T>
    T& add_component();
    Component& add_component(const TypeInfo& type);

  private:
    friend class Engine;
    friend class SceneLoader;
    friend class Transform;
    void adopt_scene(Scene* scene);
    static bool is_dead(const Component& c);
    void update_active_in_hierarchy(bool parent_active);

    Engine& engine_;
    Transform transform_{*this};
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vw
