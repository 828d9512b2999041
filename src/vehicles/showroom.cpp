#include "vehicles/showroom.hpp"

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile_keys.hpp"
#include "vehicles/showroom_handler.hpp"
#include "vehicles/vehicle_driver.hpp"
#include "vehicles/vehicle_list.hpp"
#include "vehicles/vehicle_rules.hpp"

namespace vw {

VW_COMPONENT(Showroom) {
    using S = Showroom;
    t.field("playerCars", &S::playerCars).state();
    t.field("carIndex", &S::carIndex).state();
    t.field("spawnTransform", &S::spawnTransform);
    t.field("arenaMode", &S::arenaMode).state();
    t.field("highwayMode", &S::highwayMode).state();
    t.field("FreeMode", &S::FreeMode).state();
    t.field("HeliMode", &S::HeliMode).state();
    t.field("currentCar", &S::currentCar).state();
    t.field("coolDownTime", &S::coolDownTime).state().unit("s");
    t.op("SpawnCar", &S::SpawnCar);
    t.op("positiveCarIndex", &S::positiveCarIndex);
    t.op("negativeCarIndex", &S::negativeCarIndex);
    t.op("ShowCar", &S::ShowCar);
    t.op("ShowChoice", &S::ShowChoice);
}

namespace {
bool is_highway_scene(std::string_view s) {
    return s == "Town_Highway" || s == "Village_Highway" || s == "Desert_Highway" ||
           s == "Jungle_Highway";
}

// The preview must stay where it was put: no gravity, no pushes, no wheels driving it. Nor
// does it draw a pilot's readouts over the garage (the helicopters' dashboard).
void hold_still(GameObject& vehicle) {
    std::vector<Rigidbody*> bodies;
    vehicle.get_components_in_children<Rigidbody>(bodies, true);
    for (Rigidbody* b : bodies) b->is_kinematic = true;
    for (auto& c : vehicle.components())
        if (auto* driver = dynamic_cast<VehicleDriver*>(c.get())) driver->hide_readouts();
}
}  // namespace

Showroom* Showroom::Instance(Engine& engine) {
    return SceneSingleton<Showroom>::get(engine);
}

void Showroom::set_mode_flags(std::string_view s) {
    const bool free_or_arena = s == "Arena" || s == "Town_FreeRide" || s == "Village_FreeRide";
    arenaMode = free_or_arena;
    FreeMode = free_or_arena;
    highwayMode = is_highway_scene(s);
    HeliMode = s == "Helicopter";
}

void Showroom::on_enable() {
    // The shop may read the flags before this component's first frame step.
    set_mode_flags(engine().prefs().get_string(profile::SceneIndex));
}

void Showroom::start() {
    take_catalogue();
    currentCar = Ref<GameObject>(engine().find_with_tag("Player"));
    // The garage opens (and shows its first vehicle) before this first frame step; the
    // vehicle on show stays the one chosen then.
    if (!opened_) carIndex = 0;
}

void Showroom::update() {
    set_mode_flags(engine().prefs().get_string(profile::SceneIndex));
    coolDownTime += engine().time().delta_time();
}

void Showroom::take_catalogue() {
    if (VehicleList* list = VehicleList::Instance(engine()))
        playerCars = list->playerCars;
    else
        engine().log().error(
            cat(game_object().path(), ": Showroom: the scene has no VehicleList to show"));
}

void Showroom::remove_preview() {
    Engine& e = engine();
    GameObject* shown = e.find_with_tag("Player");
    if (shown) e.destroy(*shown);
    // A preview hidden with the garage is not found by its tag; it goes as well, so that
    // there is never more than one.
    if (GameObject* kept = currentCar.get(); kept && kept != shown) e.destroy(*kept);
    currentCar = Ref<GameObject>(shown);
}

void Showroom::SpawnCar() {
    if (coolDownTime < kCoolDown) return;
    opened_ = true;
    // Opened before its first frame step (the garage was hidden until now).
    if (playerCars.empty()) take_catalogue();
    Engine& e = engine();
    remove_preview();
    const int n = static_cast<int>(playerCars.size());
    if (carIndex < 0 || carIndex >= n || !playerCars[static_cast<std::size_t>(carIndex)]) {
        e.log().error(cat(game_object().path(), ": Showroom: vehicle ", carIndex, " (",
                          vehicle_resource_path(carIndex), ") has no template to show"));
    } else {
        GameObject* anchor = spawnTransform ? spawnTransform.get() : &game_object();
        GameObject* car =
            e.instantiate(playerCars[static_cast<std::size_t>(carIndex)],
                          anchor->transform().position(), anchor->transform().rotation(), anchor);
        if (car) {
            currentCar = Ref<GameObject>(car);
            hold_still(*car);
            e.send_message(*car, "DisableController");
        }
    }
    if (ShowroomHandler* shop = ShowroomHandler::Instance(e))
        if (GameObject* notice = shop->notEnoughCoins.get()) notice->set_active(false);
}

void Showroom::step_vehicle(int by) {
    if (coolDownTime < kCoolDown) return;
    if (playerCars.empty()) take_catalogue();
    const int n = playerCars.empty() ? vehicle_count() : static_cast<int>(playerCars.size());
    carIndex = ((carIndex + by) % n + n) % n;
    SpawnCar();
    coolDownTime = 0;
}

void Showroom::ShowCar(int index) {
    if (playerCars.empty()) take_catalogue();
    const int n = playerCars.empty() ? vehicle_count() : static_cast<int>(playerCars.size());
    if (index < 0 || index >= n) {
        engine().log().error(cat(game_object().path(), ": Showroom.ShowCar: no vehicle ", index));
        return;
    }
    carIndex = index;
    coolDownTime = kCoolDown;
    SpawnCar();
    coolDownTime = 0;
}

void Showroom::ShowChoice() {
    Engine& e = engine();
    if (playerCars.empty()) take_catalogue();
    const int n = playerCars.empty() ? vehicle_count() : static_cast<int>(playerCars.size());
    set_mode_flags(e.prefs().get_string(profile::SceneIndex));
    ShowroomHandler* shop = ShowroomHandler::Instance(e);
    if (!shop) shop = e.find_object_of_type<ShowroomHandler>(true);
    const int chosen =
        choose_vehicle(e.prefs(), e.prefs().get_int(profile::CarIndex), n,
                       [&](int i) { return !shop || !shop->forbidden_in_mode(*this, i, false); });
    if (chosen >= 0) carIndex = chosen;
    // Opening the garage is no quick second press of an arrow: the preview must follow
    // the choice even right after a change of vehicle.
    coolDownTime = kCoolDown;
    SpawnCar();
}

void Showroom::positiveCarIndex() {
    step_vehicle(+1);
}

void Showroom::negativeCarIndex() {
    step_vehicle(-1);
}

}  // namespace vw
