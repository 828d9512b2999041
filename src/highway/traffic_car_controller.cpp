/*
 * Drives one traffic vehicle from physics callbacks. start() gathers wheels and lights, records
 * the starting height and speed limit and schedules new limits; fixed_update() then measures
 * speed, chooses between motor and brake, and checks for recovery. canControl ties the parts
 * together: a hit by the player clears it, which holds the brake and starts the blinkers, and
 * fixed_update() sets it again once the vehicle is far enough ahead. Overlap reports are checked
 * against a step counter, so a vehicle is moved for an overlap at most once per physics step.
 */
#include "highway/traffic_car_controller.hpp"

#include <cmath>

#include "highway/traffic_pooling.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/render/trail_renderer.hpp"

namespace vw {

VW_COMPONENT(TrafficCarController) {
    using C = TrafficCarController;
    t.field("dist", &C::dist).state().unit("m");
    t.field("player", &C::player).state();
    t.field("canControl", &C::canControl);
    t.field("engineTorque", &C::engineTorque).unit("N·m").range(0, 1e6);
    t.field("speed", &C::speed).state().unit("speed units");
    t.field("maximumSpeed", &C::maximumSpeed).unit("speed units").range(0, 1000);
    t.field("defMaximumSpeed", &C::defMaximumSpeed).state().unit("speed units");
    t.field("brake", &C::brake).unit("N·m").range(0, 1e6);
    t.field("CoM", &C::CoM);
    t.field("layer", &C::layer);
    t.field("wc", &C::wc).state();
    t.field("defY", &C::defY).state();
    t.field("nightMode", &C::nightMode);
    t.field("brakeLights", &C::brakeLights).state();
    t.field("signalLights", &C::signalLights).state();
    // start() schedules this by the same string, so change both together.
    t.op("RandomizeSpeed", &C::RandomizeSpeed);
}

void TrafficCarController::start() {
    Engine& e = engine();
    player = Ref<GameObject>(e.find_with_tag("Player"));
    traffic_layer_ = e.layers().index_of("TrafficCar");

    std::vector<WheelCollider*> wheels;
    game_object().get_components_in_children<WheelCollider>(wheels);
    wc.assign(wheels.begin(), wheels.end());

    defY = transform().position().y;
    // Taken before the first redraw, because RandomizeSpeed() centres on it: a start limit of 50
    // gives draws from 40 to 60. The first redraw comes only after kSpeedPeriod, so the vehicle
    // begins at its own limit.
    defMaximumSpeed = maximumSpeed;
    if (Rigidbody* body = game_object().get_component<Rigidbody>()) {
        if (CoM) body->set_center_of_mass(CoM->transform().local_position());
        // A velocity change ignores mass, so the vehicle gains 5 m/s along its own heading at once
        // and does not have to build speed from rest.
        body->add_relative_force(Vec3::forward() * 5, ForceMode::VelocityChange);
    }
    invoke_repeating("RandomizeSpeed", kSpeedPeriod, kSpeedPeriod);

    collect_lights();
    for (const Ref<Light>& light : brakeLights) {
        TrailRenderer* trail = light->game_object().get_component<TrailRenderer>();
        if (nightMode) {
            light->set_enabled(true);
            light->intensity = kNightBrakeLight;
        }
        // By day the trail is switched off but the light itself is left as the scene set it.
        if (trail) trail->set_enabled(nightMode);
    }
}

void TrafficCarController::collect_lights() {
    std::vector<Light*> lights;
    game_object().get_components_in_children<Light>(lights);
    brakeLights.clear();
    signalLights.clear();
    for (Light* l : lights)
        if (l->game_object().name() == "Brake Light") brakeLights.emplace_back(l);
    for (Light* l : lights)
        if (l->game_object().name() == "Signal Light") signalLights.emplace_back(l);
}

void TrafficCarController::fixed_update() {
    // Counted before any early return: overlap() accepts a new report only once this number has
    // moved on.
    ++steps_;
    update_signal_lights();
    Rigidbody* body = game_object().get_component<Rigidbody>();
    if (!body) return;
    // 10 m/s reads as 30, so a limit of 50 is about 16.7 m/s.
    speed = body->velocity().length() * 3;

    Transform& t = transform();
    bool blocked = false;
    if (PhysicsWorld* world = engine().physics())
        blocked = world->raycast(t.position(), t.forward(), kLookAhead, layer);
    if (!blocked && canControl && speed < maximumSpeed)
        set_wheels(engineTorque, 0);
    else
        // At the limit it brakes rather than coasts, so it hovers just under the limit.
        set_wheels(0, brake);

    if (!player) return;
    dist = t.position().z - player->transform().position().z;
    // Only a vehicle that lost control is reset here. It gets back its starting height and a
    // level, forward heading, and the brake set earlier in this step is released so that it can
    // roll; the next step chooses the torques again.
    if (dist > kRecoverAhead && !canControl) {
        const Vec3 p = t.position();
        t.set_position_and_rotation({p.x, defY, p.z}, Quat::identity());
        canControl = true;
        for (const Ref<WheelCollider>& w : wc)
            if (w) w->brake_torque = 0;
    }
}

void TrafficCarController::update_signal_lights() {
    if (signalLights.empty()) return;
    const Time& time = engine().time();
    // The phase flips every half second of game time: 0 to 0.5 s is on, 0.5 to 1 s is off. Taking
    // it from the shared clock keeps crashed vehicles blinking together.
    const bool phase_on = static_cast<long long>(std::floor(time.time() * 2)) % 2 == 0;
    const float target = phase_on ? kBlinkerOn : 0.0f;
    // Each step closes part of the gap to the target, which softens the blink. With a 0.02 s step
    // the part is 0.2, so a dark light goes to 0.6, then 1.08.
    const float fraction = clamp01(time.fixed_delta_time() * 10);
    for (const Ref<Light>& light : signalLights) {
        if (!light) continue;
        if (canControl)
            light->intensity = 0;
        else
            light->intensity += (target - light->intensity) * fraction;
    }
}

void TrafficCarController::set_wheels(float motor, float brake_torque) {
    for (const Ref<WheelCollider>& w : wc) {
        if (!w) continue;
        w->motor_torque = motor;
        w->brake_torque = brake_torque;
    }
}

void TrafficCarController::RandomizeSpeed() {
    // Always around the starting limit, so the limits never drift from draw to draw.
    maximumSpeed =
        engine().random().range(defMaximumSpeed - kSpeedSpread, defMaximumSpeed + kSpeedSpread);
}

void TrafficCarController::overlap(Collider& other) {
    // A negative layer index, as it is before start(), turns overlap handling off.
    if (traffic_layer_ < 0 || other.game_object().layer() != traffic_layer_) return;
    if (replaced_this_step()) return;
    // Beside it in another lane, not one that has just jumped ahead out of this same overlap,
    // nor one the player knocked out of its lane.
    const Vec3 d = other.transform().position() - transform().position();
    const auto* driver =
        other.transform().root().game_object().get_component<TrafficCarController>();
    const bool both_driving = canControl && (!driver || driver->canControl);
    // One that already jumped in this step is no longer where the overlap was measured.
    const bool other_in_place = !driver || !driver->replaced_this_step();
    // Counted before the move, while the measured offset still describes the overlap. If the other
    // conditions hold, an offset of 2 sideways and 4 along the road counts as another lane, and
    // 0.5 sideways does not.
    TrafficPooling::CountOverlap(engine(), both_driving && other_in_place &&
                                               std::abs(d.x) > kHalfLane &&
                                               std::abs(d.z) < kLongest);
    TrafficPooling::RePositionObjects(game_object());
    // Marks the step so that its remaining enter and stay reports return early; without this, each
    // one would throw the vehicle further ahead.
    replaced_at_ = steps_;
}

// Only the player's vehicle causes a loss of control. With canControl off, fixed_update() keeps
// the brake on in later steps, and setting it here makes it act without waiting for the next one.
void TrafficCarController::on_collision_enter(const Collision& collision) {
    if (!collision.game_object || !collision.game_object->compare_tag("Player")) return;
    canControl = false;
    if (Rigidbody* body = game_object().get_component<Rigidbody>())
        body->set_constraints(RigidbodyConstraints::None);
    for (const Ref<WheelCollider>& w : wc)
        if (w) w->brake_torque = brake;
}

}  // namespace vw
