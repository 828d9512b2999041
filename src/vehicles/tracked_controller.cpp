#include "vehicles/tracked_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile_keys.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "vehicles/drivetrain.hpp"

namespace vw {

VW_COMPONENT(TrackedController) {
    using T = TrackedController;
    t.field("rigid", &T::rigid).state();
    t.field("leftTrackWheels", &T::leftTrackWheels);
    t.field("rightTrackWheels", &T::rightTrackWheels);
    t.field("canControl", &T::canControl);
    t.field("mobileController", &T::mobileController);
    t.field("useAccelerometerForSteer", &T::useAccelerometerForSteer).state();
    t.field("autoFindButtons", &T::autoFindButtons);
    t.field("gyroTiltMultiplier", &T::gyroTiltMultiplier);
    t.field("lowBattery", &T::lowBattery).state();
    t.field("highwayMode", &T::highwayMode);
    t.field("straightenAngle", &T::straightenAngle).unit("degrees");
    t.field("engineTorque", &T::engineTorque).unit("N·m").range(0, 1e6);
    t.field("lowBatteryTorque", &T::lowBatteryTorque).unit("N·m").range(0, 1e6);
    t.field("brake", &T::brake).unit("N·m").range(0, 1e6);
    t.field("maxspeed", &T::maxspeed).unit("speed units").range(0, 1000);
    t.field("maxReverseSpeed", &T::maxReverseSpeed).unit("speed units").range(0, 1000);
    t.field("turnRate", &T::turnRate);
    t.field("turnAssist", &T::turnAssist);
    t.field("speed", &T::speed).state().unit("speed units");
    t.field("motorInput", &T::motorInput).state();
    t.field("steerInput", &T::steerInput).state();
    t.field("leftTrackInput", &T::leftTrackInput).state();
    t.field("rightTrackInput", &T::rightTrackInput).state();
    t.field("engineClip", &T::engineClip);
    t.field("HornClip", &T::HornClip);
    t.field("engineStartClip", &T::engineStartClip);
    t.field("gasPedalUI", &T::gasPedalUI);
    t.field("brakePedalUI", &T::brakePedalUI);
    t.field("leftArrowUI", &T::leftArrowUI);
    t.field("rightArrowUI", &T::rightArrowUI);
    t.op("EnableController", &T::EnableController);
    t.op("DisableController", &T::DisableController);
    t.op("EnableAccelerometer", &T::EnableAccelerometer);
    t.op("DisableAccelerometer", &T::DisableAccelerometer);
    t.op("EnableLowBattery", &T::EnableLowBattery);
    t.op("DisableLowBattery", &T::DisableLowBattery);
    t.op("Horn", &T::Horn);
}

namespace {
constexpr float kDeadZone = 0.05f;  // track input below it is no input
// Rolling back faster than this (m/s) on the brake pedal, the hull is reversing.
constexpr float kReversingMps = 0.5f;
constexpr float kRollingMps = 1;         // m/s: a track this fast has a way it rolls
constexpr float kIdleBrakeShare = 0.5f;  // of full brake, on a track asked for nothing
// Each track's input counts half towards the hull's turn: full steer is one track forward,
// the other back.
constexpr float kTrackTurnShare = 0.5f;
// The engine sound by how hard the driver works it (0..1).
constexpr float kIdleVolume = 0.3f, kWorkVolume = 0.5f;
constexpr float kIdlePitch = 0.8f, kWorkPitch = 0.6f;
constexpr float kEngineSoundRate = 3;  // fraction per second the sound moves by
}  // namespace

void TrackedController::start() {
    rigid = Ref<Rigidbody>(game_object().get_component<Rigidbody>());
    sounds_.create(game_object(), engineClip, {}, HornClip);
    if (!rigid || leftTrackWheels.empty() || rightTrackWheels.empty())
        engine().log().error(game_object().path() +
                             ": TrackedController needs a rigid body and wheels on both tracks");
    started_ = true;
}

void TrackedController::read_controller_type() {
    // Followed when the player changes the setting, so the accelerometer messages still hold
    // until then.
    const int type = engine().prefs().get_int(profile::ControllerType);
    if (type == controller_type_) return;
    controller_type_ = type;
    useAccelerometerForSteer = type != 0;
}

void TrackedController::read_input() {
    // Every device at once, as on the wheeled vehicles: the axes (keyboard, gamepad), the
    // on-screen pedals and arrows, and tilt under the tilt scheme.
    Input& in = engine().input();
    if (autoFindButtons)
        if (MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine())) {
            gasPedalUI = ui->gasPedalUI;
            brakePedalUI = ui->brakePedalUI;
            leftArrowUI = ui->leftArrowUI;
            rightArrowUI = ui->rightArrowUI;
        }
    auto held = [](const Ref<DriveButton>& b) { return b ? b->input : 0.0f; };
    motorInput =
        std::clamp(in.get_axis("Vertical") + held(gasPedalUI) - held(brakePedalUI), -1.0f, 1.0f);
    float steer = in.get_axis("Horizontal") + held(rightArrowUI) - held(leftArrowUI);
    if (useAccelerometerForSteer) steer += in.acceleration().x * gyroTiltMultiplier;
    steerInput = std::clamp(steer, -1.0f, 1.0f);
}

void TrackedController::update() {
    if (!started_) return;
    read_controller_type();
    if (canControl) read_input();
    if (AudioSource* e = sounds_.engine()) {
        const float work = canControl ? std::max(std::abs(motorInput), std::abs(steerInput)) : 0;
        const float fraction = clamp01(engine().time().delta_time() * kEngineSoundRate);
        e->volume = lerp(e->volume, canControl ? kIdleVolume + kWorkVolume * work : 0.0f, fraction);
        e->pitch = lerp(e->pitch, kIdlePitch + kWorkPitch * work, fraction);
    }
}

void TrackedController::drive_track(const std::vector<Ref<WheelCollider>>& wheels, float input,
                                    float forward) {
    const float torque = (lowBattery ? lowBatteryTorque : engineTorque) * input /
                         float(std::max<std::size_t>(wheels.size(), 1));
    // Asking a track to go against the way it rolls brakes it first: a tracked vehicle
    // does not coast backwards into a reverse turn.
    const bool against = input * forward < 0 && std::abs(forward) > kRollingMps;
    const bool too_fast =
        (input > 0 && speed > maxspeed) || (input < 0 && speed > maxReverseSpeed && forward < 0);
    for (const Ref<WheelCollider>& w : wheels) {
        if (!w) continue;
        const bool idle = std::abs(input) < kDeadZone;
        w->motor_torque = idle || against || too_fast ? 0.0f : torque;
        w->brake_torque = idle ? brake * kIdleBrakeShare : against ? brake * std::abs(input) : 0.0f;
    }
}

// Degrees the hull points right of +z (left is negative).
float TrackedController::heading_error() const {
    const float yaw = transform().euler_angles().y;
    return yaw <= 180 ? yaw : yaw - 360;
}

void TrackedController::fixed_update() {
    Rigidbody* body = rigid.get();
    if (!started_ || !body) return;
    const DriveMotion motion = drive_motion(*body, transform());
    speed = motion.speed;
    const float forward = motion.forward;

    if (!canControl) {
        leftTrackInput = rightTrackInput = 0;
    } else {
        // Throttle moves both tracks; steering speeds one up and slows the other. Reversing,
        // the tracks swap roles so the hull turns the way the driver steers.
        float steer = forward < -kReversingMps && motorInput < 0 ? -steerInput : steerInput;
        if (highwayMode) steer = std::clamp(steer - heading_error() / straightenAngle, -1.0f, 1.0f);
        leftTrackInput = std::clamp(motorInput + steer, -1.0f, 1.0f);
        rightTrackInput = std::clamp(motorInput - steer, -1.0f, 1.0f);
    }
    drive_track(leftTrackWheels, leftTrackInput, forward);
    drive_track(rightTrackWheels, rightTrackInput, forward);

    // Tracks scrub sideways as they turn, which wheel tyres fight; help the hull round to
    // the yaw rate the difference between the tracks asks for, and hold it straight
    // otherwise.
    if (canControl && turnAssist > 0) {
        const float wanted =
            (leftTrackInput - rightTrackInput) * kTrackTurnShare * turnRate * kDeg2Rad;
        const Vec3 up = transform().up();
        const float yaw_rate = body->angular_velocity().dot(up);
        body->add_torque(up * ((wanted - yaw_rate) * turnAssist), ForceMode::Acceleration);
    }
}

}  // namespace vw
