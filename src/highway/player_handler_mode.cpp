// The scene's mode, read from its vehicle spawner whenever a step needs it.
#include "highway/player_handler.hpp"
#include "vehicles/scene_vehicle_spawner.hpp"

namespace vw {

GameType PlayerHandler::game_type() const {
    // A scene without a spawner (a test bench, a menu) plays as a free ride: no traffic
    // rules, no best score.
    const SceneVehicleSpawner* spawner = SceneVehicleSpawner::Instance(engine());
    return spawner ? spawner->_gameType : GameType::freeRoamMode;
}

bool PlayerHandler::highway_mode() const {
    return game_type() == GameType::highwayMode;
}
bool PlayerHandler::arena_mode() const {
    return game_type() == GameType::arenaMode;
}

}  // namespace vw
