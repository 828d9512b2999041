// The in-game menu's smaller buttons: reset the vehicle, the leaderboard, the arena's skip.
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/services/service_hub.hpp"
#include "state/scene_mode.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "ui/menu_targets.hpp"

namespace vw {

void MenuHandlerGameplay::ResetCar() {
    Engine& e = engine();
    const SceneMode* scene = scene_mode(e);
    GameObject* vehicle = e.find_with_tag("Player");
    if (!scene || !vehicle) return;
    // Position and heading only: the vehicle keeps its speed, as a quick way back onto the
    // road should.
    const Transform& start = scene->start_point();
    vehicle->transform().set_position_and_rotation(start.position(), start.rotation());
}

void MenuHandlerGameplay::ShowLeaderBoardUI() {
    if (ServiceHub* services = ServiceHub::of(engine())) {
        services->leaderboard().show();
        return;
    }
    engine().log().info("MenuHandlerGameplay: no leaderboard service to show");
}

void MenuHandlerGameplay::ArenaSkipIntro() {
    Engine& e = engine();
    GameObject* handler = e.find("Arena Handler");
    IntroSkip* c = handler ? handler->get_component<IntroSkip>() : nullptr;
    if (!c) {
        e.log().error(
            "MenuHandlerGameplay.ArenaSkipIntro: no \"Arena Handler\" with an ArenaHandler");
        return;
    }
    c->SkipIntro();
}

}  // namespace vw
