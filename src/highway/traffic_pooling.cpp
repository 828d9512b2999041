/*
 * Makes the traffic once and keeps it circulating around the player. Initializing() turns the lane
 * markers into a list of x positions, then creates, places and locks a vehicle for each template.
 * After that, update() first recycles vehicles that are behind or too far away, then advances the
 * fades. Overlapping vehicles arrive through the static RePositionObjects(), which looks up the
 * scene's pool itself. Fade timers in shown_for_ match pooledObjects by index, so the two lists
 * must keep the same order.
 */
#include "highway/traffic_pooling.hpp"

#include "highway/traffic_car_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/singleton.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_renderer.hpp"

namespace vw {

VW_COMPONENT(TrafficPooling) {
    using P = TrafficPooling;
    t.field("_dayType", &P::_dayType);
    t.field("player", &P::player).state();
    t.field("trafficCars", &P::trafficCars);
    t.field("trafficCarsSpawnLines", &P::trafficCarsSpawnLines);
    t.field("pos", &P::pos).state();
    t.field("distance", &P::distance).unit("m").range(0, 1e5);
    t.field("poolableCount", &P::poolableCount).state();
    t.field("pooledObjects", &P::pooledObjects).state();
    t.field("fadeSeconds", &P::fadeSeconds).unit("s").range(0, 60);
    t.field("overlapRePlacements", &P::overlapRePlacements).state();
    t.field("neighbourRePlacements", &P::neighbourRePlacements).state();
    t.op("Initializing", &P::Initializing);
    t.op("AnimateObjects", &P::AnimateObjects);
}

TrafficPooling* TrafficPooling::Instance(Engine& engine) {
    return SceneSingleton<TrafficPooling>::get(engine);
}

const std::vector<float>& TrafficPooling::poss(Engine& engine) {
    // Static so that the returned reference stays valid when the scene has no pool.
    static const std::vector<float> none;
    TrafficPooling* pool = Instance(engine);
    return pool ? pool->pos : none;
}

// Needs at least one lane: with an empty list the index would be -1. Initializing() and
// AnimateObjects() both return before calling it in that case.
float TrafficPooling::random_lane() {
    const int last = static_cast<int>(pos.size()) - 1;
    return pos[static_cast<std::size_t>(engine().random().range(0, last))];
}

// A collision with the player lifts these constraints, which is why recycling applies them again.
void TrafficPooling::lock(GameObject& vehicle) {
    // Only z is free: the vehicle keeps its lane and its heading.
    if (Rigidbody* body = vehicle.get_component<Rigidbody>())
        body->set_constraints(RigidbodyConstraints::FreezePositionX |
                              RigidbodyConstraints::FreezePositionY |
                              RigidbodyConstraints::FreezeRotation);
}

void TrafficPooling::Initializing() {
    Engine& e = engine();
    poolableCount = static_cast<int>(trafficCars.size());
    pos.clear();
    pos.reserve(trafficCarsSpawnLines.size());
    // Unset markers are skipped, so pos can be shorter than the marker list.
    for (const Ref<GameObject>& marker : trafficCarsSpawnLines)
        if (marker) pos.push_back(marker->transform().position().x);
    if (pos.empty()) {
        e.log().error(cat(game_object().path(), ": TrafficPooling has no lane markers"));
        return;
    }
    if (!player) {
        e.log().error(cat(game_object().path(), ": TrafficPooling initialised without a player"));
        return;
    }
    pooledObjects.clear();
    pooledObjects.reserve(trafficCars.size());
    // Sized by template count. If a template yields no vehicle, pooledObjects ends up shorter, but
    // the indices still match from the front and the spare timers go unused.
    shown_for_.assign(trafficCars.size(), 0.0f);
    const float player_z = player->transform().position().z;
    for (const Prefab& prefab : trafficCars) {
        GameObject* car = e.instantiate(prefab);
        if (!car) continue;
        Transform& t = car->transform();
        t.set_parent(&transform(), true);
        // Clears the sideways and forward offset but keeps the template's own height, which the
        // world placement below then carries over.
        t.set_local_position({0, t.local_position().y, 0});
        // Must be set before the driver's start() runs, since that reads nightMode once to set up
        // lights and trails.
        if (auto* driver = car->get_component<TrafficCarController>())
            driver->nightMode = _dayType == DayType::night;
        // Listed before fade_in(), which finds the vehicle's timer by searching this list.
        pooledObjects.emplace_back(car);
        const float x = random_lane();
        const float z = player_z + static_cast<float>(e.random().range(kFirstMin, kFirstMax));
        t.set_position({x, t.position().y, z});
        lock(*car);
        fade_in(*car);
    }
}

void TrafficPooling::update() {
    if (!player) return;
    // Recycling comes first so that a vehicle moved in this frame already gets its low alpha from
    // fade_step() and is not drawn solid at the new place.
    AnimateObjects();
    fade_step(engine().time().delta_time());
}

void TrafficPooling::fade_in(const GameObject& vehicle) {
    for (std::size_t i = 0; i < pooledObjects.size() && i < shown_for_.size(); ++i)
        if (pooledObjects[i].get() == &vehicle) shown_for_[i] = 0;
}

void TrafficPooling::fade_step(float dt) {
    for (std::size_t i = 0; i < pooledObjects.size() && i < shown_for_.size(); ++i) {
        // Strictly greater, so a vehicle gets a final write at alpha 1 before it is skipped. With
        // 0.8 s, 0.4 s gives alpha 0.5. With fadeSeconds 0, one pass sets alpha 1 and any positive
        // dt ends the fade.
        if (shown_for_[i] > fadeSeconds) continue;
        GameObject* car = pooledObjects[i].get();
        if (!car) continue;
        shown_for_[i] += dt;
        const float shown = fadeSeconds > 0 ? clamp01(shown_for_[i] / fadeSeconds) : 1.0f;
        // Fully shown is exactly opaque again, so the vehicle draws with the solid ones.
        if (ModelRenderer* model = car->get_component<ModelRenderer>()) model->alpha = shown;
        if (MeshRenderer* mesh = car->get_component<MeshRenderer>()) mesh->material.color.a = shown;
    }
}

void TrafficPooling::CountOverlap(Engine& engine, bool other_lane) {
    TrafficPooling* pool = Instance(engine);
    if (!pool) return;
    ++pool->overlapRePlacements;
    if (other_lane) ++pool->neighbourRePlacements;
}

void TrafficPooling::AnimateObjects() {
    if (!player || pos.empty()) return;
    Engine& e = engine();
    const Vec3 p = player->transform().position();
    for (const Ref<GameObject>& ref : pooledObjects) {
        GameObject* car = ref.get();
        if (!car) continue;
        Transform& t = car->transform();
        const Vec3 c = t.position();
        // With the player at z 100, a vehicle at 79 is due and one at 80 is not, unless the
        // straight-line distance exceeds the radius.
        const bool due = vw::distance(p, c) > distance || p.z - c.z > kBehind;
        if (!due) continue;
        const float x = random_lane();
        const float z = p.z + static_cast<float>(e.random().range(kRecycleMin, kRecycleMax));
        // The velocity stays: a recycled vehicle drives on at the speed it had.
        t.set_position_and_rotation({x, c.y, z}, Quat::identity());
        lock(*car);
        fade_in(*car);
    }
}

// The offset counts from the vehicle's own z, not the player's: one at z 200 lands between 250 and
// 699. Without a lane list it keeps its x and only moves forward.
void TrafficPooling::RePositionObjects(GameObject& vehicle) {
    Engine& e = vehicle.engine();
    const std::vector<float>& lanes = poss(e);
    Transform& t = vehicle.transform();
    const Vec3 c = t.position();
    float x = c.x;
    if (!lanes.empty())
        x = lanes[static_cast<std::size_t>(
            e.random().range(0, static_cast<int>(lanes.size()) - 1))];
    const float z = c.z + static_cast<float>(e.random().range(kOverlapMin, kOverlapMax));
    t.set_position_and_rotation({x, c.y, z}, Quat::identity());
    if (TrafficPooling* pool = Instance(e)) pool->fade_in(vehicle);
}

}  // namespace vw
