#pragma once
// The engine: owns scene objects, runs the frame, the timed sequences and the scene
// switches. Everything it knows lives in this object (no globals), so tests can make as
// many engines as they like.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/system.hpp"
#include "platform/core/time.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Preferences;
class Input;
class PhysicsWorld;
class SceneLoader;
struct OpArg;

struct EngineConfig {
    std::string data_dir = VOLTWAY_DATA_DIR;
    std::uint64_t seed = 1;
    bool headless = true;
    // Seconds of game time per physics step, the same for every scene and vehicle: the
    // tyres, suspension and drive are tuned at 50 steps a second.
    float fixed_step = 0.02f;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Time& time() { return time_; }
    HandleTable& handles() { return handles_; }
    Scheduler& scheduler() { return scheduler_; }
    LayerTable& layers() { return layers_; }
    SceneLoader& loader() { return *loader_; }

    // Services wired by the host (the runner or a test world).
    Preferences& prefs() { return *prefs_; }
    void set_prefs(Preferences* p) { prefs_ = p; }
    Input& input() { return *input_; }
    void set_input(Input* i) { input_ = i; }
    // Null in an engine without physics: bodies and colliders then stay inert.
    PhysicsWorld* physics() const { return physics_; }
    void set_physics(PhysicsWorld* p) { physics_ = p; }
    void add_system(EngineSystem* s) { systems_.push_back(s); }
    void remove_system(EngineSystem* s);
    // The wired system of type T (audio, rendering), or null in a bare engine.
    template <class T>
    T* system() const {
        for (EngineSystem* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // ---- objects
    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    // Marks the object and everything below it at once; frees them at the end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Keeps a root object (and everything below it) across scene loads.
    void dont_destroy_on_load(GameObject& object);

    // ---- lookups over all loaded scenes (active objects only, as a designer expects)
    // By name, or by path "Root/Child" from a root object.
    GameObject* find(std::string_view name_or_path) const;
    GameObject* find_with_tag(std::string_view tag) const;
    void find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) const;
    // Components on active objects (or on any live object with include_inactive).
    template <class T>
    T* find_object_of_type(bool include_inactive = false) const {
        for (Component* c : components_)
            if (c && (include_inactive || c->game_object().active_in_hierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    void find_objects_of_type(std::vector<T*>& out, bool include_inactive = false) const {
        for (Component* c : components_)
            if (c && (include_inactive || c->game_object().active_in_hierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    // Every live object, in creation order (the dump; tools).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    void root_objects(std::vector<GameObject*>& out) const;

    // ---- named messages: runs operation `name` on every component of `target` that has
    // one. Returns whether any did; a required message with no receiver logs an error.
    bool send_message(GameObject& target, std::string_view name, bool required = true);
    bool send_message(GameObject& target, std::string_view name, const OpArg& arg,
                      bool required = true);

    // ---- templates
    // data/resources/<path>.json; an empty Prefab (logged at the ordinary level) when absent.
    Prefab load_template(std::string_view path);
    GameObject* instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    // Copies a live object and its tree; references inside the tree point at the copies.
    GameObject* instantiate(GameObject& original, GameObject* parent = nullptr);

    // ---- scenes
    const std::string& active_scene_name() const { return active_scene_->name(); }
    Scene& active_scene() { return *active_scene_; }
    bool scene_exists(std::string_view name) const;
    // Checks the scene's data at once and switches to it at the end of this frame. False,
    // logged, when the scene does not exist or its data has errors: the game stays where
    // it is.
    bool load_scene_async(std::string_view name);
    // Switches now (start-up, tests); called during a frame, it waits for the frame's end
    // like load_scene_async, since the running components would be freed under it. False,
    // logged, as above.
    bool load_scene(std::string_view name);
    bool scene_switch_pending() const { return !pending_scene_.empty(); }
    // Enters already parsed scene data under `name` now (the test world's scenes from text).
    void load_scene_data_for_test(const std::string& name, std::shared_ptr<const PrefabData> data) {
        switch_to(name, std::move(data));
    }

    // ---- frame
    // Runs one frame that took `real_us` microseconds of real time.
    void run_frame(std::int64_t real_us);
    void application_pause(bool paused);
    bool quit_requested() const { return quit_requested_; }
    void quit() { quit_requested_ = true; }

    // True the first time `milestone` is asked about in this engine, false after: one-off
    // reports ("main menu interactive") that a second engine in the process makes again.
    bool first_time(std::string_view milestone);

    // Storage behind SceneSingleton<T>.
    Ref<Component>& singleton_slot(std::type_index type);

    // Components registered for the frame, in creation order (null where destroyed).
    const std::vector<Component*>& components() const { return components_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class SceneLoader;

    void attach(GameObject& object);
    void attach_component(GameObject& owner, std::unique_ptr<Component> c, bool run_hooks);
    void awaken(Component& c);
    void deliver_enable(Component& c);
    void deliver_disable(Component& c);
    void activate_tree(GameObject& root);
    void mark_destroyed(GameObject& object);
    void mark_component_destroyed(Component& c);
    void free_destroyed();
    void apply_pending_scene();
    void switch_to(const std::string& name, std::shared_ptr<const PrefabData> data);
    void run_starts();
    template <class Hook>
    void for_each_running(Hook hook);

    EngineConfig config_;
    Log log_;
    Random random_;
    Time time_;
    HandleTable handles_;
    Scheduler scheduler_;
    LayerTable layers_;
    std::unique_ptr<SceneLoader> loader_;
    Preferences* prefs_ = nullptr;
    Input* input_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    std::vector<EngineSystem*> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Ref<Component>> start_queue_;
    std::vector<Ref<Component>> start_batch_;
    bool has_doomed_ = false;
    bool has_dead_slots_ = false;

    // Before the scenes: the constructor numbers the first active scene from it.
    int next_scene_id_ = 1;
    std::unique_ptr<Scene> persistent_scene_;
    std::unique_ptr<Scene> active_scene_;
    std::unique_ptr<Scene> retiring_scene_;
    std::string pending_scene_;
    std::shared_ptr<const PrefabData> pending_data_;
    bool quit_requested_ = false;
    bool in_frame_ = false;
    std::vector<std::pair<std::type_index, Ref<Component>>> singletons_;
    std::vector<std::string> milestones_;
};

}  // namespace vw
