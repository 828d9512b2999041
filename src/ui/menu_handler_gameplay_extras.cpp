// The in-game menu's smaller buttons: reset the vehicle, the leaderboard, the arena's skip.
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/services/service_hub.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "vehicles/scene_vehicle_spawner.hpp"

namespace vw {

void MenuHandlerGameplay::ResetCar() {
    Engine& e = engine();
    SceneVehicleSpawner* spawner = SceneVehicleSpawner::Instance(e);
    GameObject* vehicle = e.find_with_tag("Player");
    if (!spawner || !vehicle) return;
    // Position and heading only: the vehicle keeps its speed, as a quick way back onto the
    // road should.
    vehicle->transform().set_position_and_rotation(spawner->transform().position(),
                                                   spawner->transform().rotation());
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
    const TypeInfo* arena = registry().find("ArenaHandler");
    Component* c = handler && arena ? handler->get_component(*arena) : nullptr;
    if (!c) {
        e.log().error(
            "MenuHandlerGameplay.ArenaSkipIntro: no \"Arena Handler\" with an ArenaHandler");
        return;
    }
    c->call("SkipIntro");
}

}  // namespace vw
