/*
 * Brings the vehicle to life at start, then splits its work between frames and physics steps. The
 * frame side reads the driver's input, lights, roll-over and gears; the physics side turns that
 * input into brake torque, motor torque and steering. The two sides talk through member fields:
 * input goes one way, speed and engineRPM come back for the gearbox. Both stay idle until start
 * has finished, and losing canControl swaps the engine step for a parked state.
 */
#include "vehicles/car_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile_keys.hpp"
#include "vehicles/car_gearbox.hpp"

namespace vw {

// Binds each member to the name by which data and messages reach it. A string here is separate
// from the C++ identifier, so renaming a member does not rename its entry.
VW_COMPONENT(CarController) {
    t.field("rigid", &CarController::rigid).state();
    t.field("FrontLeftWheelCollider", &CarController::FrontLeftWheelCollider);
    t.field("FrontRightWheelCollider", &CarController::FrontRightWheelCollider);
    t.field("RearLeftWheelCollider", &CarController::RearLeftWheelCollider);
    t.field("RearRightWheelCollider", &CarController::RearRightWheelCollider);
    t.field("ExtraRearWheelsCollider", &CarController::ExtraRearWheelsCollider);
    t.field("applyEngineTorqueToExtraRearWheelColliders",
            &CarController::applyEngineTorqueToExtraRearWheelColliders);
    t.field("mobileController", &CarController::mobileController);
    t.field("useAccelerometerForSteer", &CarController::useAccelerometerForSteer).state();
    t.field("steeringWheelControl", &CarController::steeringWheelControl);
    t.field("steeringWheelAngle", &CarController::steeringWheelAngle);
    t.field("steeringWheelMaximumAngle", &CarController::steeringWheelMaximumAngle).unit("degrees");
    t.field("gyroTiltMultiplier", &CarController::gyroTiltMultiplier);
    t.field("autoFindButtons", &CarController::autoFindButtons);
    t.field("canControl", &CarController::canControl);
    t.field("autoReverse", &CarController::autoReverse);
    t.field("automaticGear", &CarController::automaticGear);
    t.field("canGoReverseNow", &CarController::canGoReverseNow).state();
    t.field("gearShiftUpButton", &CarController::gearShiftUpButton);
    t.field("gearShiftDownButton", &CarController::gearShiftDownButton);
    t.field("engineTorqueCurve", &CarController::engineTorqueCurve);
    t.field("gearSpeed", &CarController::gearSpeed);
    // Holds the configured torque only until start copies it to defEngineTorque; from then on
    // wheel_torque overwrites it, with 50 while the battery is low.
    t.field("engineTorque", &CarController::engineTorque).unit("N·m").range(0, 1e6);
    t.field("defEngineTorque", &CarController::defEngineTorque).state().unit("N·m");
    t.field("maxEngineRPM", &CarController::maxEngineRPM).unit("rpm").range(0, 100000);
    t.field("minEngineRPM", &CarController::minEngineRPM).unit("rpm").range(0, 100000);
    // Each engine step recomputes this from defSteerAngle and the speed, so a value written here
    // after start lasts only until the next one.
    t.field("steerAngle", &CarController::steerAngle).unit("degrees").range(0, 90);
    t.field("defSteerAngle", &CarController::defSteerAngle).state().unit("degrees");
    t.field("highspeedsteerAngle", &CarController::highspeedsteerAngle)
        .unit("degrees")
        .range(0, 90);
    t.field("highspeedsteerAngleAtspeed", &CarController::highspeedsteerAngleAtspeed)
        .unit("speed units")
        .range(0, 1000);
    t.field("antiRoll", &CarController::antiRoll).unit("N").range(0, 1e7);
    t.field("_wheelTypeChoise", &CarController::_wheelTypeChoise);
    t.field("speed", &CarController::speed).state().unit("speed units");
    t.field("brake", &CarController::brake).unit("N·m").range(0, 1e6);
    t.field("maxspeed", &CarController::maxspeed).unit("speed units").range(0, 1000);
    t.field("useDifferential", &CarController::useDifferential);
    t.field("differentialRatioRight", &CarController::differentialRatioRight);
    t.field("differentialRatioLeft", &CarController::differentialRatioLeft);
    t.field("differentialDifference", &CarController::differentialDifference).state();
    t.field("resetTime", &CarController::resetTime).state().unit("s");
    t.field("currentGear", &CarController::currentGear).state();
    // At least one gear is needed because gears count from 0: with 6 gears, currentGear runs from
    // 0 to 5.
    t.field("totalGears", &CarController::totalGears).range(1, 20);
    t.field("changingGear", &CarController::changingGear).state();
    t.field("gearShiftRate", &CarController::gearShiftRate);
    t.field("reversing", &CarController::reversing).state();
    t.field("headLightsOn", &CarController::headLightsOn);
    t.field("nightMode", &CarController::nightMode);
    t.field("acceleration", &CarController::acceleration).state().unit("m/s²");
    t.field("lastVelocity", &CarController::lastVelocity).state().unit("m/s");
    t.field("collisionForceLimit", &CarController::collisionForceLimit).unit("m/s").range(0, 1000);
    t.field("motorInput", &CarController::motorInput).state();
    t.field("steerInput", &CarController::steerInput).state();
    t.field("boostInput", &CarController::boostInput).state();
    t.field("engineRPM", &CarController::engineRPM).state().unit("rpm");
    t.field("headLights", &CarController::headLights);
    t.field("brakeLights", &CarController::brakeLights);
    t.field("reverseLights", &CarController::reverseLights);
    t.field("engineClip", &CarController::engineClip);
    t.field("skidClip", &CarController::skidClip);
    t.field("HornClip", &CarController::HornClip);
    t.field("engineStartClip", &CarController::engineStartClip);
    t.field("crashClips", &CarController::crashClips);
    t.field("gearShiftingClips", &CarController::gearShiftingClips);
    t.field("highwayMode", &CarController::highwayMode);
    t.field("center", &CarController::center).state().unit("degrees");
    t.field("minimumSpeedForHighwayMode", &CarController::minimumSpeedForHighwayMode)
        .unit("speed units")
        .range(0, 1000);
    t.field("maximumSideLimit", &CarController::maximumSideLimit).unit("m").range(0, 100);
    // Doubles as the cap on the sideways acceleration in lane_push: with 2.5, a full axis asks for
    // 500 and gets 2.5 m/s².
    t.field("XRange", &CarController::XRange).unit("m").range(0, 100);
    t.field("yawDamping", &CarController::yawDamping);
    t.field("lowBattery", &CarController::lowBattery).state();
    t.field("gasPedalUI", &CarController::gasPedalUI);
    t.field("brakePedalUI", &CarController::brakePedalUI);
    t.field("leftArrowUI", &CarController::leftArrowUI);
    t.field("rightArrowUI", &CarController::rightArrowUI);
    t.field("boostUI", &CarController::boostUI);
    t.op("EnableController", &CarController::EnableController);
    t.op("DisableController", &CarController::DisableController);
    t.op("EnableLowBattery", &CarController::EnableLowBattery);
    t.op("DisableLowBattery", &CarController::DisableLowBattery);
    t.op("EnableNightMode", &CarController::EnableNightMode);
    t.op("EnableAccelerometer", &CarController::EnableAccelerometer);
    t.op("DisableAccelerometer", &CarController::DisableAccelerometer);
    t.op("Horn", &CarController::Horn);
    t.op("Crashed", &CarController::Crashed);
    t.op("StartEngineSound", &CarController::StartEngineSound);
    t.op("KillOrStartEngine", &CarController::KillOrStartEngine);
    t.op("AssignControlButtons", &CarController::AssignControlButtons);
}

namespace {
constexpr float kMaxAngularSpeed = 5;  // rad/s: keeps a clipped kerb from spinning the car
// The skid is heard from a tyre slip of 0.25 and at full volume half a unit of slip later.
constexpr float kSkidSlipStart = 0.25f;
constexpr float kSkidVolumePerSlip = 2;
constexpr float kSkidFadeRate = 10;  // fraction per second the volume moves by
// With no driver a car stands on a twelfth of full brake on every wheel.
constexpr float kParkedBrakeDivisor = 12;
}  // namespace

void CarController::start() {
    // A missing body is tolerated here; has_wheels then keeps the physics step from reaching the
    // code that dereferences rigid without a test.
    rigid = Ref<Rigidbody>(game_object().get_component<Rigidbody>());
    if (Rigidbody* body = rigid.get()) body->max_angular_velocity = kMaxAngularSpeed;

    std::vector<WheelCollider*> wheels;
    game_object().get_components_in_children<WheelCollider>(wheels, true);
    // Kept as references rather than raw pointers, so the skid loop can test each wheel again
    // every frame and pass over one that is gone or disabled.
    all_wheels_.assign(wheels.begin(), wheels.end());
    extra_wheel_rotation_.assign(ExtraRearWheelsCollider.size(), 0.0f);

    // Both copies must be taken before the first physics step, which overwrites the originals.
    // Copied later, they would hold an already reduced steering lock or the low-battery torque.
    defSteerAngle = steerAngle;
    defEngineTorque = engineTorque;

    // The player's steering scheme holds for every vehicle, whatever its template says
    // about the on-screen controls; the settings' messages switch it from here on.
    if (autoFindButtons) AssignControlButtons();
    // Zero selects the other controls and any other stored value selects tilt.
    useAccelerometerForSteer = engine().prefs().get_int(profile::ControllerType) != 0;

    sounds_.create(game_object(), engineClip, skidClip, HornClip);
    prepare_sounds();
    // Looked up once, so the scene is not searched on each input step. It is separate from
    // highwayMode: this flag lets the lane-change axis through, while highwayMode turns on the
    // straightening and side limits.
    highway_scene_ = highway_scene();
    prepare_wreck();
    // The error is only logged and start still completes, so input and sounds keep running while
    // fixed_update returns early.
    if (!has_wheels())
        engine().log().error(game_object().path() +
                             ": CarController needs its four wheel colliders; it will not drive");
    // Set last, because update and fixed_update take it as proof that the sounds, wheel list and
    // default values are in place.
    started_ = true;
}

// The rear pair and the body are required at all times, the front pair only until a crash. A wreck
// without front wheels therefore still gets its physics step, and code on that path must accept
// null front wheels.
bool CarController::has_wheels() const {
    return rigid && RearLeftWheelCollider && RearRightWheelCollider &&
           (crashed_ || (FrontLeftWheelCollider && FrontRightWheelCollider));
}

// ---- messages

void CarController::Horn() {
    sounds_.toggle_horn();
}

void CarController::StartEngineSound() {
    CarSounds::play_once(game_object(), engineStartClip, "engineStartSound", 1);
}

// Any nonzero value starts the engine. Zero only takes control away: the next physics step then
// cuts the motor and puts on the parking brake through idle_step.
void CarController::KillOrStartEngine(int on) {
    if (on != 0) {
        canControl = true;
        StartEngineSound();
    } else {
        canControl = false;
    }
}

// ---- every frame

void CarController::update() {
    if (!started_) return;
    // Input is read first so that the steps after it work with this frame's values.
    if (canControl) {
        driver_input();
        lights();
        roll_over_reset();
        shift_gears(*this);
    }
    // Runs without a driver too, so that a skid still sounding when control is lost fades out
    // instead of hanging at its last volume.
    skid_sound();
}

// Gives both front wheels the same angle and skips a missing one. The angle is simply overwritten,
// so the last call in a physics step wins; highway_behaviour relies on that when it corrects the
// steering past a side limit.
void CarController::steer_front(float angle) {
    if (WheelCollider* w = FrontLeftWheelCollider.get()) w->steer_angle = angle;
    if (WheelCollider* w = FrontRightWheelCollider.get()) w->steer_angle = angle;
}

void CarController::skid_sound() {
    AudioSource* skid = sounds_.skid();
    if (!skid) return;
    // The hardest-slipping grounded tyre decides: a gentle drift hisses, a lock-up screams.
    float slip = 0;
    WheelHit hit;
    for (const Ref<WheelCollider>& w : all_wheels_) {
        // The order of the tests matters: hit is shared by all passes and is read only after
        // get_ground_hit has reported contact for this wheel.
        if (!w || !w->is_active_and_enabled() || !w->get_ground_hit(hit)) continue;
        slip = std::max({slip, std::abs(hit.forward_slip), std::abs(hit.sideways_slip)});
    }
    // A slip of 0.25 or less gives silence, 0.5 gives (0.5 - 0.25) × 2 = half volume, and 0.75 or
    // more gives full volume.
    const float target = canControl ? clamp01((slip - kSkidSlipStart) * kSkidVolumePerSlip) : 0.0f;
    // Moves part of the remaining gap each frame, so the sound has no hard edges: a 0.02 s frame
    // covers 0.2 of it.
    skid->volume = lerp(skid->volume, target, engine().time().delta_time() * kSkidFadeRate);
}

// ---- every physics step

void CarController::fixed_update() {
    if (!started_ || !has_wheels()) return;
    // Brakes come before the engine step, so they see the reversing flag worked out in the
    // previous physics step.
    braking();
    // Must precede engine_step, whose wheel torque is shared out by the left and right ratios set
    // here.
    differential();
    anti_roll();
    if (canControl) {
        engine_step();
        // Follows engine_step because it steers within the steerAngle that step has just fitted to
        // the speed.
        if (highwayMode) highway_behaviour();
        lane_push();
    } else {
        // Has to come after braking: both write the brake torque of the same four wheels, and the
        // parking value must be the one that stays.
        idle_step();
    }
}

void CarController::idle_step() {
    // Drops the last lane-change input. Otherwise a physics step that runs after control returns,
    // but before new input is read, would push the car sideways.
    lane_axis_ = 0;
    for (WheelCollider* w : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
                             RearLeftWheelCollider.get(), RearRightWheelCollider.get()}) {
        if (!w) continue;
        w->motor_torque = 0;
        // With the default brake of 4000 N·m this is about 333 N·m per wheel.
        w->brake_torque = brake / kParkedBrakeDivisor;
    }
    const float step = engine().time().fixed_delta_time();
    // Fades volume and pitch towards zero by the bare step time, without the rate factor
    // engine_step applies, so the engine dies away gradually.
    sounds_.blend_engine(0, 0, step);
}

}  // namespace vw
