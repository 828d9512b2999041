/*
 * Keeps a fixed set of pick-ups moving ahead of the player. Initializing makes them once player
 * has been set, and update then runs AnimateObjects each frame to find those that are due. Both
 * rely on place, which chooses a random lane and a random distance ahead.
 */
#include "highway/coins_pooling.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"
#include "platform/core/text.hpp"

namespace vw {

VW_COMPONENT(CoinsPooling) {
    using C = CoinsPooling;
    t.field("player", &C::player).state();
    t.field("coins", &C::coins);
    t.field("trafficCarsSpawnLines", &C::trafficCarsSpawnLines);
    t.field("poolableCount", &C::poolableCount);
    t.field("pooledObjects", &C::pooledObjects).state();
    t.field("distance", &C::distance).unit("m").range(0, 1e5);
    t.op("Initializing", &C::Initializing);
    t.op("AnimateObjects", &C::AnimateObjects);
    t.check([](const C& c, std::vector<std::string>& problems) {
        // Without a lane the pool has nowhere to put a coin: every pick-up of the run is gone.
        if (c.trafficCarsSpawnLines.empty())
            problems.push_back("trafficCarsSpawnLines: a coin pool needs at least one lane marker");
    });
}

CoinsPooling* CoinsPooling::Instance(Engine& engine) {
    return SceneSingleton<CoinsPooling>::get(engine);
}

// Changes x and z but keeps the height. For a player at z 1000 the new z lies between 1100 and
// 5999. A null marker leaves x as it was; with no lanes at all nothing moves and the result is
// false.
bool CoinsPooling::place(GameObject& pickup, float player_z) {
    const int lanes = static_cast<int>(trafficCarsSpawnLines.size());
    if (lanes == 0) return false;
    Random& random = engine().random();
    const GameObject* marker =
        trafficCarsSpawnLines[static_cast<std::size_t>(random.range(0, lanes - 1))].get();
    Transform& t = pickup.transform();
    const Vec3 p = t.position();
    const float x = marker ? marker->transform().position().x : p.x;
    const float z = player_z + static_cast<float>(random.range(kAheadMin, kAheadMax));
    t.set_position({x, p.y, z});
    return true;
}

void CoinsPooling::Initializing() {
    Engine& e = engine();
    // The player's z is the base for the first placement, so the spawner has to set player before
    // this call.
    if (!player) {
        e.log().error(cat(game_object().path(), ": CoinsPooling initialised without a player"));
        return;
    }
    if (trafficCarsSpawnLines.empty() && !coins.empty())
        e.log().error(cat(game_object().path(), ": CoinsPooling has no lane markers"));
    pooledObjects.clear();
    pooledObjects.reserve(coins.size());
    const float player_z = player->transform().position().z;
    for (const Prefab& prefab : coins) {
        GameObject* pickup = e.instantiate(prefab);
        if (!pickup) continue;
        pickup->transform().set_parent(&transform(), true);
        // Puts the pick-up at the pool's own position, which gives it the height that place then
        // keeps. With no lanes it simply stays here.
        pickup->transform().set_local_position({0, 0, 0});
        place(*pickup, player_z);
        // A prefab that yields no object is skipped, so the pool can be shorter than coins.
        pooledObjects.emplace_back(pickup);
    }
}

void CoinsPooling::update() {
    if (player) AnimateObjects();
}

void CoinsPooling::AnimateObjects() {
    if (!player) return;
    const Vec3 p = player->transform().position();
    for (const Ref<GameObject>& ref : pooledObjects) {
        GameObject* pickup = ref.get();
        if (!pickup) continue;
        const Vec3 c = pickup->transform().position();
        // The run goes towards +z: with the player at z 1000, a pick-up at 979 is behind by 21 and
        // due, one at 980 is not yet. The other test is a straight line, so sideways and height
        // offsets count towards it. The vw:: is needed because the member distance hides the
        // function of that name.
        const bool due = vw::distance(p, c) > distance || p.z - c.z > kBehind;
        if (!due) continue;
        // A collected pick-up waits where it was taken until it is due, then comes back.
        if (place(*pickup, p.z)) pickup->set_active(true);
    }
}

}  // namespace vw
