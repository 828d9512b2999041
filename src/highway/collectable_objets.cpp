/*
 * Gathers the object's children once, then drives their visibility and spin from a repeating
 * sequence. start fills the lists through InitializeObjects before it launches AnimateObjects,
 * whose ticks go through the children by index. The child, renderer and model lists are parallel,
 * so an entry added to or removed from one must be matched in the other two.
 */
#include "highway/collectable_objets.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_renderer.hpp"

namespace vw {

VW_COMPONENT(CollectableObjets) {
    using C = CollectableObjets;
    t.field("player", &C::player).state();
    t.field("distance", &C::distance).state();
    t.field("batteryName", &C::batteryName);
    t.field("twentyFiveDollarsName", &C::twentyFiveDollarsName);
    t.field("fiftyDollarsName", &C::fiftyDollarsName);
    t.field("hundredDollarsName", &C::hundredDollarsName);
    t.field("fiveHundredDollarsName", &C::fiveHundredDollarsName);
    t.field("collectableObjects", &C::collectableObjects).state();
    t.field("collectableRenderers", &C::collectableRenderers).state();
    t.field("collectableModels", &C::collectableModels).state();
    t.field("batteries", &C::batteries).state();
    t.field("fiftyDollars", &C::fiftyDollars).state();
    t.field("twentyFiveDollars", &C::twentyFiveDollars).state();
    t.field("hundredDollars", &C::hundredDollars).state();
    t.field("fiveHundredDollars", &C::fiveHundredDollars).state();
    t.field("objectRotateSpeed", &C::objectRotateSpeed).unit("degrees/s");
    t.op("InitializeObjects", &C::InitializeObjects);
}

// The order matters: a tick reads both renderer lists at each child's index, so they have to be
// complete before the sequence starts.
void CollectableObjets::start() {
    InitializeObjects();
    start_sequence("AnimateObjects", AnimateObjects());
}

// Names must match exactly. A child that matches no kind keeps the tag it had, yet is still shown,
// hidden and spun with the others.
void CollectableObjets::sort_kind(const std::string& name, std::vector<Ref<GameObject>>& kind,
                                  const char* tag) {
    // Later passes win the tag when two kinds share a name.
    for (const Ref<GameObject>& child : collectableObjects) {
        if (!child || child->name() != name) continue;
        kind.push_back(child);
        child->set_tag(tag);
    }
}

void CollectableObjets::InitializeObjects() {
    // Direct children as they are at this moment; one attached later is not picked up by the
    // ticks.
    for (Transform* child : transform().children())
        collectableObjects.emplace_back(&child->game_object());
    sort_kind(batteryName, batteries, "Battery");
    sort_kind(twentyFiveDollarsName, twentyFiveDollars, "TwentyFiveCoins");
    sort_kind(fiftyDollarsName, fiftyDollars, "FiftyCoins");
    sort_kind(hundredDollarsName, hundredDollars, "HundredCoins");
    sort_kind(fiveHundredDollarsName, fiveHundredDollars, "FiveHundredCoins");
    for (const Ref<GameObject>& child : collectableObjects) {
        // Either renderer will do, and a child may have both. One with neither is reported but
        // stays in the lists: it still turns, though there is nothing to switch on or off.
        MeshRenderer* renderer = child ? child->get_component<MeshRenderer>() : nullptr;
        ModelRenderer* model = child ? child->get_component<ModelRenderer>() : nullptr;
        if (!renderer && !model && child)
            engine().log().error(
                cat(child->path(), ": a pick-up without a MeshRenderer or ModelRenderer"));
        // Kept even when null, so that renderer i still belongs to child i.
        collectableRenderers.emplace_back(renderer);
        collectableModels.emplace_back(model);
    }
}

Sequence CollectableObjets::AnimateObjects() {
    for (;;) {
        // Waiting comes first, so until the first tick the pick-ups look as the scene set them.
        co_await wait(kTick);
        animate_tick();
    }
}

void CollectableObjets::animate_tick() {
    // The lookup repeats on each tick while no player is known, so a vehicle spawned after this
    // component started is still found.
    if (!player) player = Ref<GameObject>(engine().find_with_tag("Player"));
    if (!player) return;
    const Vec3 p = player->transform().position();
    // The turn follows this frame's time, not the tick's interval.
    const float turn = objectRotateSpeed * engine().time().delta_time();
    for (std::size_t i = 0; i < collectableObjects.size(); ++i) {
        GameObject* child = collectableObjects[i].get();
        // Inactive pick-ups are left alone, so their renderers keep the state they had.
        if (!child || !child->active_in_hierarchy()) continue;
        // Held by their common base so that one loop can switch both kinds; either may be null.
        Component* drawn[2] = {collectableRenderers[i].get(), collectableModels[i].get()};
        distance = vw::distance(child->transform().position(), p);
        // Hiding switches off the renderer and not the object. A hidden pick-up therefore stays
        // active, passes the check above on the next tick and can be shown again when the player
        // comes near.
        const bool show = distance < kShowWithin;
        for (Component* renderer : drawn)
            if (renderer && renderer->enabled() != show) renderer->set_enabled(show);
        if (show) child->transform().rotate({0, turn, 0});
    }
}

}  // namespace vw
