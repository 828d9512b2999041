#pragma once
// The traffic of a highway run: a fixed set of vehicles made once, when the spawner hands
// over the player's vehicle, and then endlessly put back ahead of the player in a random
// lane when they fall behind or drift out of reach. Nothing is made or destroyed during a
// run. Each vehicle drives itself (TrafficCarController); the pool only places it.
//
// The road runs along +z; lanes are world x positions taken from lane markers. Distances
// are world units.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"

namespace vw {

// Same values as the spawner's day type.
VW_ENUM(TrafficDayType, day, night);

class TrafficPooling : public Component {
  public:
    using DayType = TrafficDayType;

    // Placement offsets ahead of the player (or, for an overlap, of the vehicle itself).
    static constexpr int kFirstMin = 75, kFirstMax = 349;
    static constexpr int kRecycleMin = 75, kRecycleMax = 499;
    static constexpr int kOverlapMin = 50, kOverlapMax = 499;
    // A vehicle farther behind the player than this is recycled.
    static constexpr float kBehind = 20;

    static TrafficPooling* Instance(Engine& engine);

    DayType _dayType = DayType::day;
    Ref<GameObject> player;           // written by the spawner; the pool idles while it is unset
    std::vector<Prefab> trafficCars;  // one vehicle per template: the pool's size
    std::vector<Ref<GameObject>> trafficCarsSpawnLines;  // lane markers, world x only
    std::vector<float> pos;  // world x of each lane marker, built at initialisation
    // Recycle radius, straight-line from the player. A scene sets it above the farthest
    // placement (about 500): anything lower re-places far traffic every frame.
    float distance = 10;
    int poolableCount = 5;
    std::vector<Ref<GameObject>> pooledObjects;
    // A vehicle put in a new place fades in over this long, seconds, so one placed inside
    // the clear view ahead does not pop up out of nothing.
    float fadeSeconds = 0.8f;
    // Re-placements after an overlap with other traffic, and how many of them were set off
    // by a vehicle in another lane (which should never happen: each keeps to its lane).
    int overlapRePlacements = 0;
    int neighbourRePlacements = 0;

    // The lane table of the scene's pool (empty when there is none).
    static const std::vector<float>& poss(Engine& engine);

    // Builds the lane table and makes and places the vehicles. Once per scene.
    void Initializing();
    void AnimateObjects();
    // Moves a vehicle that overlaps other traffic 50..499 ahead of itself, in a random lane.
    static void RePositionObjects(GameObject& vehicle);
    // Counts an overlap re-placement; `other_lane`: the other vehicle was in another lane.
    static void CountOverlap(Engine& engine, bool other_lane);

    void update() override;

  private:
    float random_lane();
    static void lock(GameObject& vehicle);
    void fade_in(const GameObject& vehicle);
    void fade_step(float dt);

    std::vector<float> shown_for_;  // seconds since each pooled vehicle was last placed
};

}  // namespace vw
