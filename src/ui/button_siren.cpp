/*
 * Passes a horn press on to the object tagged "Player", looked up whenever the stored reference is
 * empty; without one, nothing is sent.
 */
#include "ui/button_siren.hpp"

#include "platform/core/engine.hpp"

namespace vw {

VW_COMPONENT(ButtonSiren) {
    t.field("playerCar", &ButtonSiren::playerCar).state();
    t.op("Horn", &ButtonSiren::Horn);
}

void ButtonSiren::Horn() {
    if (!playerCar) playerCar = Ref<GameObject>(engine().find_with_tag("Player"));
    if (GameObject* car = playerCar.get()) engine().send_message(*car, "Horn", false);
}

}  // namespace vw
