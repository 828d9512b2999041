/*
 * Finds the live SceneMode and remembers it in an engine slot, so the search by type runs only
 * while that slot is empty.
 */
#include "state/scene_mode.hpp"

#include <typeinfo>

#include "platform/core/engine.hpp"

namespace vw {

SceneMode* scene_mode(Engine& engine) {
    Ref<Component>& slot = engine.singleton_slot(typeid(SceneMode));
    if (Component* c = slot.get()) return dynamic_cast<SceneMode*>(c);
    SceneMode* found = engine.find_object_of_type<SceneMode>();
    // The slot holds components, so the result is cast across to that side; a failed search leaves
    // it empty and the next call searches again.
    slot = Ref<Component>(dynamic_cast<Component*>(found));
    return found;
}

GameType scene_game_type(Engine& engine) {
    const SceneMode* mode = scene_mode(engine);
    return mode ? mode->game_type() : GameType::freeRoamMode;
}

}  // namespace vw
