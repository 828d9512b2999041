// The scene's mode, read from its vehicle spawner whenever a step needs it.
#include "highway/player_handler.hpp"
#include "state/scene_mode.hpp"

namespace vw {

GameType PlayerHandler::game_type() const {
    // A scene without a spawner (a test bench, a menu) plays as a free ride: no traffic
    // rules, no best score.
    return scene_game_type(engine());
}

bool PlayerHandler::highway_mode() const {
    return game_type() == GameType::highwayMode;
}
bool PlayerHandler::arena_mode() const {
    return game_type() == GameType::arenaMode;
}

}  // namespace vw
