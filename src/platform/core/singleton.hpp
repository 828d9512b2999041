#pragma once
// The class-wide `Instance` of a component: the remembered live one, found again over the
// loaded scenes when none is remembered or it has been destroyed. The memory is the
// engine's (no globals), so each engine has its own instances.
#include "platform/core/engine.hpp"

namespace vw {

template <class T>
struct SceneSingleton {
    static T* get(Engine& engine) {
        Ref<Component>& slot = engine.singleton_slot(typeid(T));
        if (Component* c = slot.get()) return static_cast<T*>(c);
        T* found = engine.find_object_of_type<T>();
        slot = Ref<Component>(found);
        return found;
    }
    // Remembers `instance` (a controller that makes itself the one, as it wakes).
    static void set(Engine& engine, T* instance) {
        engine.singleton_slot(typeid(T)) = Ref<Component>(instance);
    }
    // The remembered one only, without searching.
    static T* remembered(Engine& engine) {
        return static_cast<T*>(engine.singleton_slot(typeid(T)).get());
    }
};

}  // namespace vw
