#pragma once
// The pick-ups of a highway run: one made from each template when the spawner hands over
// the player's vehicle, then put back at a random lane 100..4999 units ahead of the player
// whenever it has been passed or is out of reach, and made active again if it had been
// collected. Nothing is made or destroyed after initialisation.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class CoinsPooling : public Component {
  public:
    static constexpr int kAheadMin = 100, kAheadMax = 4999;
    static constexpr float kBehind = 20;  // a pick-up farther behind the player is re-placed

    static CoinsPooling* Instance(Engine& engine);

    Ref<GameObject> player;     // written by the spawner; idle while unset
    std::vector<Prefab> coins;  // each a single pick-up with its tag and trigger at the root
    std::vector<Ref<GameObject>> trafficCarsSpawnLines;  // lane markers, world x only
    int poolableCount = 5;
    std::vector<Ref<GameObject>> pooledObjects;
    // Recycle radius, straight-line from the player. Placements reach 5000 ahead, so a
    // scene sets it above that or pick-ups are re-placed every frame.
    float distance = 10;

    void Initializing();
    void AnimateObjects();

    void update() override;

  private:
    bool place(GameObject& pickup, float player_z);
};

}  // namespace vw
