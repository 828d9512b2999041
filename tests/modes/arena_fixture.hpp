#pragma once
// A small arena in a headless world: a floor, the camera rig, an intro camera, six spawn
// points, a stand-in player's vehicle that counts the messages it gets, the arena controller
// with four computer-driven cars, and the in-game display. The spawner's part (giving the
// controller the vehicle and asking it to spawn) is done by the test.
#include <gtest/gtest.h>

#include <string>

#include "modes/ai_car_controller.hpp"
#include "modes/arena_handler.hpp"
#include "platform/core/component.hpp"
#include "support/test_world.hpp"

namespace vw::test {

class ArenaProbe : public Component {
  public:
    int game_win = 0, enabled = 0, disabled = 0;
    void GameWin() { ++game_win; }
    void EnableController() { ++enabled; }
    void DisableController() { ++disabled; }
};

class ArenaWorld {
  public:
    explicit ArenaWorld(std::uint64_t seed = 1);

    TestWorld& world() { return *world_; }
    ArenaHandler& arena() { return world_->component<ArenaHandler>("Arena Handler"); }
    ArenaProbe& probe() { return world_->component<ArenaProbe>("Player"); }
    GameObject& player() { return world_->object("Player"); }
    AICarController& ai(int i) {
        return *arena().allAiCars[std::size_t(i)]->get_component<AICarController>();
    }
    // The spawner's part, at the end of the first frame.
    void spawn();

  private:
    std::unique_ptr<TestWorld> world_;
};

}  // namespace vw::test
