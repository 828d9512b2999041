/*
 * Owns the game objects and drives them through their lives: creation, hooks, messages, scene
 * changes and destruction. Objects own their components, while components_ is a flat list of
 * pointers that the per-frame hooks walk. Enabling a component queues its start, and only started,
 * enabled components get the frame hooks. Destruction has two stages: marking runs the last hooks
 * and kills handles at once, and free_destroyed releases the memory later, when no hook loop of
 * run_frame is active. A scene requested during a frame is likewise held back until that frame's
 * hooks are done.
 */
#include "platform/core/engine.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/core/reflect.hpp"
#include "platform/core/scene_loader.hpp"
#include "platform/core/text.hpp"

namespace vw {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      scheduler_(log_, time_),
      loader_(std::make_unique<SceneLoader>(*this)),
      persistent_scene_(std::make_unique<Scene>("DontDestroyOnLoad", 0, true)),
      active_scene_(std::make_unique<Scene>("", next_scene_id_++, false)) {
    // The loader was handed an engine still under construction, so work that goes through it waits
    // for the body, when all the members exist.
    time_.set_fixed_delta_time(config_.fixed_step);
    loader_->load_layers();
}

Engine::~Engine() {
    // Sequences first: their frames may hold handles into objects.
    for (auto& o : objects_)
        for (auto& c : o->components_) scheduler_.stop_all(*c);
    // By index: an on_destroy may spawn objects (debris), which grows objects_; those are
    // reached and destroyed too.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]->destroyed_) mark_destroyed(*objects_[i]);
    // Memory goes only after every object has had its hooks, so an on_destroy can still reach
    // objects marked before it.
    free_destroyed();
}

void Engine::remove_system(EngineSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// ---- objects ----------------------------------------------------------------------------

void Engine::attach(GameObject& o) {
    o.attach_handle(handles_);
    o.scene_ = active_scene_.get();
}

// The reference stays valid while objects_ grows, because the vector holds pointers. A child takes
// its parent's scene and active state; under an inactive parent, components added later are
// attached but not awoken.
GameObject& Engine::create_object(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    attach(o);
    if (parent) {
        o.transform().set_parent(&parent->transform(), false);
        o.scene_ = parent->scene_;
        o.active_in_hierarchy_ = parent->active_in_hierarchy();
    }
    return o;
}

// The component is fully linked before its hooks run, so awake can already use its object, engine
// and type. The type is looked up by the dynamic class, not by Component. Without run_hooks the
// caller has to wake it later, as activate_tree does.
void Engine::attach_component(GameObject& owner, std::unique_ptr<Component> c, bool run_hooks) {
    Component& ref = *c;
    ref.object_ = &owner;
    ref.type_ = registry().find(std::type_index(typeid(ref)));
    ref.attach_handle(handles_);
    owner.components_.push_back(std::move(c));
    ref.list_index_ = components_.size();
    components_.push_back(&ref);
    if (run_hooks && owner.active_in_hierarchy()) {
        awaken(ref);
        if (ref.enabled()) deliver_enable(ref);
    }
}

void Engine::awaken(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.awake();
}

void Engine::deliver_enable(Component& c) {
    if (c.enable_sent_ || !c.alive()) return;
    // Set before the hook, so an on_enable that leads back here does not run twice. start_queued_
    // does the same for the queue: switching off and on again before the start adds no second
    // entry.
    c.enable_sent_ = true;
    c.on_enable();
    if (!c.started_ && !c.start_queued_) {
        c.start_queued_ = true;
        start_queue_.emplace_back(&c);
    }
}

void Engine::deliver_disable(Component& c) {
    if (!c.enable_sent_) return;
    c.enable_sent_ = false;
    c.on_disable();
}

void Engine::activate_tree(GameObject& root) {
    // Awake and enable hooks of a freshly built tree, parents first.
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        // An awake may switch its own object off (a panel that starts hidden): the rest of
        // the object and everything below it then stays asleep.
        if (!root.active_in_hierarchy()) return;
        // Looked up by index each time, since a hook may add components or children and so move
        // the vector's storage.
        Component& c = *root.components_[i];
        if (!c.alive()) continue;
        awaken(c);
        if (c.enabled() && root.active_in_hierarchy()) deliver_enable(c);
    }
    for (std::size_t i = 0; i < root.transform().child_count(); ++i) {
        if (!root.active_in_hierarchy()) return;
        activate_tree(root.transform().child(i).game_object());
    }
}

void Engine::destroy(GameObject& o) {
    if (o.destroyed_) return;
    // Only the top object leaves its parent; its descendants stay linked so that mark_destroyed
    // can reach them.
    o.transform().set_parent(nullptr, true);
    mark_destroyed(o);
}

void Engine::mark_destroyed(GameObject& o) {
    if (o.destroyed_) return;
    // Marked before any hook runs: a hook that destroys this object again (a child that
    // removes itself on disable) must not detach it from the parent whose children are
    // being walked, or the next sibling is skipped and outlives its parent.
    o.destroyed_ = true;
    // With this cleared, a hook that calls set_enabled changes only the flag and triggers no
    // further enable or disable hook.
    o.active_in_hierarchy_ = false;
    for (std::size_t i = 0; i < o.transform().child_count(); ++i)
        mark_destroyed(o.transform().child(i).game_object());
    for (auto& c : o.components_)
        if (c->alive()) mark_component_destroyed(*c);
    // Children go first, then this object's components, then its own handle, so hooks of the whole
    // subtree run before the object's handle dies.
    o.kill_handle();
    has_doomed_ = true;
}

void Engine::destroy(Component& c) {
    if (!c.alive()) return;
    mark_component_destroyed(c);
    has_doomed_ = true;
}

void Engine::mark_component_destroyed(Component& c) {
    // Its handle dies last, so a hook below that destroys it again must not start over
    // (on_destroy would run twice).
    if (c.destroying_) return;
    c.destroying_ = true;
    scheduler_.stop_all(c);
    deliver_disable(c);
    // on_destroy pairs with awake: a component that never woke gets neither. The same holds for
    // on_disable, which deliver_disable skips unless on_enable was sent.
    if (c.awoken_) c.on_destroy();
    c.kill_handle();
    // The slot is emptied rather than erased, because this can happen inside for_each_running:
    // erasing would shift later components and make the loop skip one. free_destroyed closes the
    // gaps.
    if (c.list_index_ < components_.size() && components_[c.list_index_] == &c)
        components_[c.list_index_] = nullptr;
    has_dead_slots_ = true;
}

void Engine::free_destroyed() {
    if (!has_doomed_) return;
    // Cleared before anything is freed, so that a destruction marked while this runs is still
    // noticed by the next call.
    has_doomed_ = false;
    // Dead components on live objects.
    for (auto& o : objects_) {
        // Components of a destroyed object are left alone here; they go with the object below.
        if (o->destroyed_) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return !c->alive(); }),
                 cs.end());
    }
    // Dead objects: children are unhooked first so no transform points at freed memory.
    for (auto& o : objects_)
        if (o->destroyed_) {
            o->transform().detach_from_parent();
            for (Transform* ch : o->transform().children()) ch->parent_ = nullptr;
            o->transform().children_.clear();
        }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
        objects_.end());
    if (has_dead_slots_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                          components_.end());
        // Closing the gaps moves entries, and mark_component_destroyed relies on each list_index_
        // matching its slot. With slots A, null, C, the index of C changes from 2 to 1.
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->list_index_ = i;
        has_dead_slots_ = false;
    }
}

void Engine::dont_destroy_on_load(GameObject& o) {
    // Works on the whole tree, even when given a child, because switch_to looks only at the scene
    // of root objects. A persistent child under an ordinary root would be destroyed with that
    // root.
    GameObject* root = &o.transform().root().game_object();
    std::vector<Transform*> stack{&root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->game_object().scene_ = persistent_scene_.get();
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

// ---- lookups ----------------------------------------------------------------------------

void Engine::root_objects(std::vector<GameObject*>& out) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform().parent()) out.push_back(o.get());
}

GameObject* Engine::find(std::string_view name_or_path) const {
    std::size_t slash = name_or_path.find('/');
    if (slash == std::string_view::npos) {
        // Matches at any depth and returns the first in list order. Destroyed objects need no test
        // of their own, since marking clears their active flag.
        for (auto& o : objects_)
            if (o->active_in_hierarchy() && o->name() == name_or_path) return o.get();
        return nullptr;
    }
    // Only the first slash splits: "Car/Body/Wheel" looks for a root "Car" and hands "Body/Wheel"
    // to its transform. If that root lacks the path or the object found is inactive, the search
    // moves on to the next root of the same name.
    std::string_view root = name_or_path.substr(0, slash);
    std::string_view rest = name_or_path.substr(slash + 1);
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform().parent() && o->name() == root)
            if (Transform* t = o->transform().find(rest);
                t && t->game_object().active_in_hierarchy())
                return &t->game_object();
    return nullptr;
}

GameObject* Engine::find_with_tag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->active_in_hierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

void Engine::find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (auto& o : objects_)
        if (o->active_in_hierarchy() && o->tag() == tag) out.push_back(o.get());
}

// ---- messages ---------------------------------------------------------------------------

bool Engine::send_message(GameObject& target, std::string_view name, bool required) {
    return send_message(target, name, OpArg::none(), required);
}

bool Engine::send_message(GameObject& target, std::string_view name, const OpArg& arg,
                          bool required) {
    bool any = false;
    // A receiver may destroy the target; the handle then turns null and the loop ends before
    // touching its components again. Otherwise every live component with the operation gets the
    // message, not just the first.
    Ref<GameObject> keep(&target);
    // Index loop: a receiver may add components to its own object.
    for (std::size_t i = 0; keep && i < target.components_.size(); ++i) {
        Component& c = *target.components_[i];
        if (!c.alive()) continue;
        if (const OpInfo* op = c.type().op(name)) {
            any = true;
            op->call(c.type().self(&c), arg);
        }
    }
    if (!any && required)
        log_.error(cat("message \"", name, "\" sent to ", target.path(), " has no receiver"));
    return any;
}

// ---- templates --------------------------------------------------------------------------

Prefab Engine::load_template(std::string_view path) {
    return loader_->load_template(path);
}

GameObject* Engine::instantiate(const Prefab& prefab, GameObject* parent) {
    if (!prefab) {
        log_.error("instantiate: the template is empty (its resource does not exist)");
        return nullptr;
    }
    return loader_->instantiate(*prefab.data(), parent, nullptr, nullptr);
}

GameObject* Engine::instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                                GameObject* parent) {
    if (!prefab) {
        log_.error("instantiate: the template is empty (its resource does not exist)");
        return nullptr;
    }
    // The addresses are those of this call's own parameters, so the loader may use them only until
    // it returns. The other overload passes null for both.
    return loader_->instantiate(*prefab.data(), parent, &position, &rotation);
}

GameObject* Engine::instantiate(GameObject& original, GameObject* parent) {
    return loader_->copy(original, parent);
}

// ---- scenes -----------------------------------------------------------------------------

bool Engine::scene_exists(std::string_view name) const {
    return loader_->scene_exists(name);
}

bool Engine::load_scene_async(std::string_view name) {
    // The data is loaded now and only the switch waits, so a missing scene is reported to the
    // caller at once. A failed request leaves an earlier pending one in place, and a successful
    // one replaces it.
    auto data = loader_->load_scene_data(name);
    if (!data) return false;
    pending_scene_.assign(name);
    pending_data_ = std::move(data);
    return true;
}

bool Engine::load_scene(std::string_view name) {
    // Switching here would free objects whose hooks are still on the call stack. True therefore
    // means the scene was found, not that it is already active.
    if (in_frame_) return load_scene_async(name);
    auto data = loader_->load_scene_data(name);
    if (!data) return false;
    switch_to(std::string(name), std::move(data));
    return true;
}

void Engine::apply_pending_scene() {
    if (pending_scene_.empty()) return;
    std::string name = std::move(pending_scene_);
    // Emptied before the switch, so that a load_scene_async made by a hook during it is kept for a
    // later frame instead of being wiped.
    pending_scene_.clear();
    switch_to(name, std::move(pending_data_));
}

void Engine::switch_to(const std::string& name, std::shared_ptr<const PrefabData> data) {
    for (EngineSystem* s : systems_) s->scene_unloading();
    // By index, as in ~Engine: objects spawned by on_destroy belong to the scene going away.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        // Roots are enough, since marking goes down through the children. Persistent roots are
        // passed over along with everything below them.
        if (!o.destroyed_ && o.scene_ != persistent_scene_.get() && !o.transform().parent())
            mark_destroyed(o);
    }
    free_destroyed();
    // Replaced only after the old objects are freed, as they point at the old scene, and before
    // the new ones are built, as attach gives them active_scene_.
    active_scene_ = std::make_unique<Scene>(name, next_scene_id_++, false);
    loader_->instantiate_scene(*data);
    scheduler_.scene_loaded();
}

// The first request for a type adds an empty slot, so the caller gets a reference to fill or test,
// never a failure.
Ref<Component>& Engine::singleton_slot(std::type_index type) {
    for (auto& [t, r] : singletons_)
        if (t == type) return r;
    singletons_.emplace_back(type, Ref<Component>());
    return singletons_.back().second;
}

// True once for each text over the engine's life: switch_to leaves milestones_ alone, so a new
// scene does not reset it.
bool Engine::first_time(std::string_view milestone) {
    for (const std::string& m : milestones_)
        if (m == milestone) return false;
    milestones_.emplace_back(milestone);
    return true;
}

// ---- frame ------------------------------------------------------------------------------

template <class Hook>
void Engine::for_each_running(Hook hook) {
    const std::size_t n = components_.size();  // components added now wait for next frame
    for (std::size_t i = 0; i < n; ++i) {
        // Hooks may destroy components, which leaves null slots, or disable them, so both are
        // tested just before each call. Indexes stay valid even if the list's storage moves.
        Component* c = components_[i];
        if (c && c->started_ && c->enable_sent_) hook(*c);
    }
}

void Engine::run_starts() {
    if (start_queue_.empty()) return;
    // The swap leaves an empty queue for components enabled by a start() below; those start in the
    // next frame. It also keeps both buffers' storage for reuse.
    start_batch_.swap(start_queue_);
    for (Ref<Component>& r : start_batch_) {
        Component* c = r.get();
        if (!c) continue;
        // Cleared even when the start is then skipped, or deliver_enable would believe the
        // component still queued and never queue it again.
        c->start_queued_ = false;
        if (c->started_) continue;
        if (!c->is_active_and_enabled()) continue;  // queued again when enabled
        c->started_ = true;
        c->start();
    }
    start_batch_.clear();
}

void Engine::run_frame(std::int64_t real_us) {
    in_frame_ = true;
    int steps = time_.begin_frame(real_us);
    for (EngineSystem* s : systems_) s->begin_frame();
    for (int i = 0; i < steps; ++i) {
        time_.begin_fixed_step();
        for_each_running([](Component& c) { c.fixed_update(); });
        for (EngineSystem* s : systems_) s->physics_step(time_.fixed_delta_time());
        time_.end_fixed_step();
    }
    // Starts come after the fixed steps, so a newly enabled component gets update in this frame
    // but its first fixed_update in a later one.
    run_starts();
    for_each_running([](Component& c) { c.update(); });
    scheduler_.run_due();
    for_each_running([](Component& c) { c.late_update(); });
    for_each_running([](Component& c) { c.on_gui(); });
    for (EngineSystem* s : systems_) s->render();
    scheduler_.run_end_of_frame();
    // The hook loops and sequences are over, so nothing is walking the lists that this shrinks.
    free_destroyed();
    // Cleared before the pending switch, so a load_scene called from here on switches directly
    // instead of being deferred.
    in_frame_ = false;
    apply_pending_scene();
    for (EngineSystem* s : systems_) s->end_frame();
}

// Components hear of it before the systems do. Those disabled or not yet started are passed over,
// as with the frame hooks.
void Engine::application_pause(bool paused) {
    for_each_running([paused](Component& c) { c.on_application_pause(paused); });
    for (EngineSystem* s : systems_) s->application_pause(paused);
}

}  // namespace vw
