#pragma once
// Keeps a highway endless with a handful of road pieces: a segment the player has driven
// more than `distance` past is moved forward by the length of the whole road, so that it
// lands right after the last one. The scene lays its segments end to end along z over
// exactly kRoadLength units.
#include <vector>

#include "platform/core/component.hpp"

namespace vw {

class RoadPooling : public Component {
  public:
    // The span of a scene's segments together; a moved segment jumps this far.
    static constexpr float kRoadLength = 241.4f;

    static RoadPooling* Instance(Engine& engine);

    Ref<GameObject> player;  // written by the spawner; idle while unset
    std::vector<Ref<GameObject>> road;
    float distance = 1;  // how far past a segment's origin the player may be before it moves
    int pooledCount = 0;
    int poolableCount = 5;
    std::vector<Ref<GameObject>> pooledObjects;

    // Nothing to prepare: the segments are scene content.
    void Initializing() {}
    void AnimateObjects();

    void update() override;
};

}  // namespace vw
