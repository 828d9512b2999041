/*
 * Recycles highway segments as the player drives. Once a player is set, update() runs
 * AnimateObjects() every frame, which compares the player's z with that of each set segment and
 * shifts the ones left behind. A segment's x and y stay as they are.
 */
#include "highway/road_pooling.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"

namespace vw {

VW_COMPONENT(RoadPooling) {
    using R = RoadPooling;
    t.field("player", &R::player).state();
    t.field("road", &R::road);
    t.field("distance", &R::distance).unit("m").range(0, 1e5);
    t.field("pooledCount", &R::pooledCount).state();
    t.field("poolableCount", &R::poolableCount);
    t.field("pooledObjects", &R::pooledObjects).state();
    t.op("Initializing", &R::Initializing);
    t.op("AnimateObjects", &R::AnimateObjects);
}

RoadPooling* RoadPooling::Instance(Engine& engine) {
    return SceneSingleton<RoadPooling>::get(engine);
}

void RoadPooling::update() {
    if (player) AnimateObjects();
}

void RoadPooling::AnimateObjects() {
    if (!player) return;
    const float player_z = player->transform().position().z;
    for (const Ref<GameObject>& segment : road) {
        if (!segment) continue;
        Transform& t = segment->transform();
        // With distance 1 and a segment at z 0, a player at z 1 leaves it in place, while one at
        // 1.5 sends it to 241.4.
        const Vec3 p = t.position();
        // One move per frame: a player far ahead is caught up over several frames.
        if (player_z - p.z > distance) t.set_position({p.x, p.y, p.z + kRoadLength});
    }
}

}  // namespace vw
