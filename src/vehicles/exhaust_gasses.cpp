/*
 * Copies the motor input of a controller on the same object every frame and turns its size into
 * the trail's width and opacity. start has to come first, as it finds the controller and saves the
 * trail's colour, from which update works.
 */
#include "vehicles/exhaust_gasses.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/trail_renderer.hpp"
#include "vehicles/vehicle_driver.hpp"

namespace vw {

VW_COMPONENT(ExhaustGasses) {
    t.field("motorInput", &ExhaustGasses::motorInput).state();
    t.field("gasses", &ExhaustGasses::gasses);
    t.field("idleWidth", &ExhaustGasses::idleWidth).unit("m").range(0, 10);
    t.field("fullWidth", &ExhaustGasses::fullWidth).unit("m").range(0, 10);
}

void ExhaustGasses::start() {
    driver_ = game_object().get_component<VehicleDriver>();
    chopperScript = Ref<Component>(dynamic_cast<Component*>(driver_));
    if (TrailRenderer* trail = gasses.get()) gas_color_ = trail->start_color;
}

void ExhaustGasses::update() {
    // driver_ is a plain pointer, so the Ref to the same component is what tells whether it still
    // exists.
    Component* motor = chopperScript.get();
    if (!motor || !driver_) return;
    motorInput = driver_->motor_input();
    if (TrailRenderer* trail = gasses.get()) {
        const float load = std::clamp(std::fabs(motorInput), 0.0f, 1.0f);
        trail->start_width = idleWidth + (fullWidth - idleWidth) * load;
        trail->start_color = gas_color_;
        // Scaling the saved alpha, not the current one, keeps the fading from compounding; half
        // load gives 0.675 of it.
        trail->start_color.a = gas_color_.a * (0.35f + 0.65f * load);
    }
}

}  // namespace vw
