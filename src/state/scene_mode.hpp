#pragma once
// The play scene as every folder may read it, without knowing what sets the scene up: its
// mode and the point its vehicle starts from (and is put back at). The scene's vehicle
// spawner answers; a scene without one (a menu, a test bench) has no mode.
#include "platform/core/reflect.hpp"

namespace vw {

class Engine;
class Transform;

// The scene's mode, as the spawner's `_gameType` declares it.
VW_ENUM(GameType, freeRoamMode, highwayMode, arenaMode);

class SceneMode {
  public:
    virtual GameType game_type() const = 0;
    virtual const Transform& start_point() const = 0;

  protected:
    ~SceneMode() = default;
};

// The loaded scenes' one, remembered as `Instance`s are; null when none is live.
SceneMode* scene_mode(Engine& engine);
// The scene's mode; a scene without a spawner plays as a free ride.
GameType scene_game_type(Engine& engine);

}  // namespace vw
