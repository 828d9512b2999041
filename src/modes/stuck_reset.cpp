/*
 * Runs a clock against an anchor position. update moves the anchor and clears the clock when the
 * vehicle has come far enough or cannot be driven; otherwise the clock runs while trying holds,
 * and at the limit put_back moves the vehicle to the reset point. The body, driver and reset point
 * are looked up in start.
 */
#include "modes/stuck_reset.hpp"

#include <algorithm>
#include <cmath>

#include "modes/scene_vehicle_spawner.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/rigidbody.hpp"
#include "vehicles/vehicle_driver.hpp"

namespace vw {

VW_COMPONENT(StuckReset) {
    t.field("stuckSeconds", &StuckReset::stuckSeconds).unit("s").range(0, 600);
    t.field("progressMetres", &StuckReset::progressMetres).unit("m").range(0, 1000);
    t.field("stuckTime", &StuckReset::stuckTime).state().unit("s");
    t.field("resets", &StuckReset::resets).state();
    t.field("resetPoint", &StuckReset::resetPoint);
}

namespace {
constexpr float kPedal = 0.1f;     // |motorInput| above this is the driver asking to move
constexpr float kTippedUp = 0.5f;  // the body's up axis below this (y) lies on a side or the roof
}  // namespace

void StuckReset::start() {
    body_ = Ref<Rigidbody>(game_object().get_component<Rigidbody>());
    VehicleDriver* driver = game_object().get_component<VehicleDriver>();
    // driver_ is a raw pointer, so this handle to the same object tells whether it still lives;
    // test controller_ before using driver_.
    controller_ = Ref<Component>(dynamic_cast<Component*>(driver));
    driver_ = driver;
    if (!resetPoint)
        if (SceneVehicleSpawner* spawner = engine().find_object_of_type<SceneVehicleSpawner>())
            resetPoint = Ref<GameObject>(&spawner->game_object());
    anchor_ = transform().position();
}

bool StuckReset::trying() const {
    // The y of the up axis is the cosine of the tilt, so 0.5 means leaning more than 60 degrees.
    if (transform().up().y < kTippedUp) return true;
    return controller_ && std::abs(driver_->motor_input()) > kPedal;
}

float StuckReset::seconds_left() const {
    return stuckTime > 0 ? std::max(0.0f, stuckSeconds - stuckTime) : 0.0f;
}

void StuckReset::update() {
    const bool control = controller_ && driver_->can_control();
    const Rigidbody* body = body_.get();
    const Vec3 at = transform().position();
    // Standing through the intro, the end of a run or a win is not being stuck.
    if (!body || body->is_kinematic || !control) {
        stuckTime = 0;
        anchor_ = at;
        return;
    }
    if (distance(at, anchor_) > progressMetres) {
        anchor_ = at;
        stuckTime = 0;
        return;
    }
    // Releasing the pedal pauses the clock without clearing it: 3 s of trying, a rest and 2 s more
    // reach a limit of 5 s.
    if (trying()) stuckTime += engine().time().delta_time();
    if (stuckTime >= stuckSeconds) put_back();
}

void StuckReset::put_back() {
    Rigidbody* body = body_.get();
    GameObject* point = resetPoint.get();
    // Leaves stuckTime as it is, so update tries again next frame.
    if (!body || !point) return;
    const Transform& p = point->transform();
    transform().set_position_and_rotation(p.position(), p.rotation());
    // Without this the vehicle would carry its old motion away from the start point.
    body->set_velocity({});
    body->set_angular_velocity({});
    anchor_ = p.position();
    stuckTime = 0;
    ++resets;
    engine().log().info(
        cat(game_object().path(), ": stuck for ", stuckSeconds, " s; put back at the start"));
}

}  // namespace vw
