/*
 * Adds `sensitivity` degrees of yaw per update in MainMenu; at 0.5 a full turn takes 720 frames.
 */
#include "vehicles/rotate_car_menu.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(rotateCarMenu) {
    t.field("sensitivity", &rotateCarMenu::sensitivity);
}

void rotateCarMenu::update() {
    if (engine().active_scene_name() != "MainMenu") return;
    transform().rotate({0, sensitivity, 0});
}

}  // namespace vw
