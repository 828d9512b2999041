#pragma once
// Base of every game component. The engine calls the hooks; a component overrides the ones
// it needs. Timed sequences and delayed calls started here end when the object is
// deactivated or destroyed.
#include <string>
#include <string_view>

#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace vw {

class Collider;
struct Collision;
struct TypeInfo;
struct OpArg;

class Component : public Handled {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& game_object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Engine& engine() const { return object_->engine(); }
    const TypeInfo& type() const { return *type_; }
    const std::string& type_name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const {
        return enabled_ && object_->active_in_hierarchy() && alive();
    }

    // Lifecycle hooks, in the order the engine calls them.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_gui() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

    // Timed sequences. The first step runs inside start_sequence.
    void start_sequence(std::string_view name, Sequence sequence);
    void stop_sequences(std::string_view name);
    void stop_all_sequences();
    bool is_running(std::string_view name) const;

    // Calls of this component's registered operation `name` after `delay` scaled seconds
    // (and then every `rate` seconds).
    void invoke(std::string_view name, float delay);
    void invoke_repeating(std::string_view name, float delay, float rate);
    void cancel_invoke(std::string_view name);
    bool is_invoking(std::string_view name) const;

    // Runs this component's registered operation by name; false (logged) when it has none.
    bool call(std::string_view name);
    bool call(std::string_view name, const OpArg& arg);

  private:
    friend class Engine;
    friend class GameObject;
    friend class SceneLoader;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enable_sent_ = false;  // on_enable delivered and on_disable not yet
    bool started_ = false;
    bool start_queued_ = false;
    bool destroying_ = false;     // its destruction hooks have begun
    std::size_t list_index_ = 0;  // place in the engine's frame list
};

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* c = get_component<T>()) return c;
    for (Transform* ch : transform_.children())
        if (T* c = ch->game_object().get_component_in_children<T>(include_inactive)) return c;
    return nullptr;
}

template <class T>
void GameObject::get_components_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    get_components<T>(out);
    for (Transform* ch : transform_.children())
        ch->game_object().get_components_in_children<T>(out, include_inactive);
}

}  // namespace vw
