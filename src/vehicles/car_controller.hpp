#pragma once
// The player's wheeled vehicle: turns the driver's input (keyboard axes, on-screen pedals and
// arrows, or tilting the device) into motor torque, brake torque and steering on four wheel
// colliders, shifts gears, plays the engine, gear, crash and horn sounds, lights the head,
// brake and reverse lights, rights the vehicle after a roll-over and answers the messages the
// rest of the game sends to the player's vehicle. In highway runs it always drives forward up
// to a minimum speed, holds itself straight along +z, stays between two side limits and moves
// sideways between lanes.
//
// Speeds are in the game's speed unit: |velocity| × 3. Angles are degrees, times seconds.
// The run controller reads `canControl` and `speed`; the spawner writes `highwayMode` and
// `highspeedsteerAngle`.
#include <array>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "ui/drive_button.hpp"
#include "vehicles/car_sounds.hpp"
#include "vehicles/drivetrain.hpp"
#include "vehicles/vehicle_driver.hpp"

namespace vw {

class WheelVisual;

class AudioSource;

class CarController : public Component, public VehicleDriver {
  public:
    Ref<Rigidbody> rigid;  // taken at start

    // ---- wheels (set per vehicle)
    Ref<WheelCollider> FrontLeftWheelCollider;
    Ref<WheelCollider> FrontRightWheelCollider;
    Ref<WheelCollider> RearLeftWheelCollider;
    Ref<WheelCollider> RearRightWheelCollider;
    std::vector<Ref<WheelCollider>> ExtraRearWheelsCollider;
    bool applyEngineTorqueToExtraRearWheelColliders = true;

    // ---- input
    // Kept from the phone layout of the data: every device drives whatever it says (the
    // keyboard, a gamepad, the on-screen pedals and arrows, and tilt under the tilt scheme).
    bool mobileController = false;
    bool useAccelerometerForSteer = false;  // the tilt scheme: from ControllerType at start
    bool steeringWheelControl = false;
    // The on-screen wheel image's turn, degrees anticlockwise (written by its touch handler),
    // and the turn at full lock.
    float steeringWheelAngle = 0;
    float steeringWheelMaximumAngle = 270;
    float gyroTiltMultiplier = 2;  // steering input per g of sideways tilt
    bool autoFindButtons = true;
    bool canControl = true;  // while false the engine step does not run
    bool autoReverse = false;
    bool automaticGear = true;
    bool canGoReverseNow = false;
    std::string gearShiftUpButton = "RightShiftUp";  // manual gears: input button names
    std::string gearShiftDownButton = "RightShiftDown";

    // ---- engine and gears
    std::vector<Curve> engineTorqueCurve;  // torque factor over speed, one per gear
    std::vector<float> gearSpeed;          // speed at which each gear begins
    float engineTorque = 2500;             // N·m used by the current step
    float defEngineTorque = 0;             // copied from engineTorque at start
    float maxEngineRPM = 6000;
    float minEngineRPM = 1000;
    float steerAngle = 40;                   // current maximum steering angle
    float defSteerAngle = 0;                 // copied from steerAngle at start
    float highspeedsteerAngle = 10;          // reached at highspeedsteerAngleAtspeed
    float highspeedsteerAngleAtspeed = 100;  // speed units
    float antiRoll = 10000;                  // N per unit of travel difference
    WheelType _wheelTypeChoise = WheelType::RWD;
    float speed = 0;       // speed units, written every physics step
    float brake = 4000;    // full brake torque, N·m
    float maxspeed = 180;  // no motor torque above it
    bool useDifferential = true;
    float differentialRatioRight = 1;
    float differentialRatioLeft = 1;
    float differentialDifference = 0;
    float resetTime = 0;  // seconds spent upside down
    int currentGear = 0;
    int totalGears = 6;
    bool changingGear = false;
    float gearShiftRate = 12;  // wheel-to-engine speed factor
    bool reversing = false;
    bool headLightsOn = false;
    bool nightMode = false;
    float acceleration = 0;       // forward, m/s²
    float lastVelocity = 0;       // forward, m/s
    int collisionForceLimit = 5;  // minimum impact speed (m/s) for a crash sound
    float motorInput = 0;         // -1..1: throttle +, brake / reverse -
    float steerInput = 0;         // -1..1 (tilt may exceed it)
    float boostInput = 1;         // 1..1.5
    float engineRPM = 0;

    // ---- lights and sounds (set per vehicle)
    std::vector<Ref<Light>> headLights;
    std::vector<Ref<Light>> brakeLights;
    std::vector<Ref<Light>> reverseLights;
    Asset engineClip;
    Asset skidClip;
    Asset HornClip;
    Asset engineStartClip;
    std::vector<Asset> crashClips;
    std::vector<Asset> gearShiftingClips;

    // ---- highway behaviour
    bool highwayMode = false;
    float center = 0;  // heading error, degrees (turned left is negative)
    float minimumSpeedForHighwayMode = 20;
    float maximumSideLimit = 2.5f;  // half-width of the band the vehicle is held in, m
    float XRange = 2.5f;            // half-width of the band lane changes push within, m
    // How fast the straightening takes the yaw rate away, 1/s. Steering back by the heading
    // error alone leaves the turn-back undamped at speed, where the tyres' own yaw damping
    // (it falls as 1/speed) is small: a short tap then swings the car past straight.
    float yawDamping = 4;
    bool lowBattery = false;  // torque held at 50

    // ---- on-screen controls (taken from the in-game display)
    Ref<DriveButton> gasPedalUI;
    Ref<DriveButton> brakePedalUI;
    Ref<DriveButton> leftArrowUI;
    Ref<DriveButton> rightArrowUI;
    Ref<DriveButton> boostUI;

    // ---- messages
    void EnableController() { canControl = true; }
    void DisableController() { canControl = false; }
    float motor_input() const override { return motorInput; }
    bool can_control() const override { return canControl; }
    void EnableLowBattery() { lowBattery = true; }
    void DisableLowBattery() { lowBattery = false; }
    void EnableNightMode() { nightMode = true; }
    void EnableAccelerometer() { useAccelerometerForSteer = true; }
    void DisableAccelerometer() { useAccelerometerForSteer = false; }
    void Horn();
    void Crashed();
    void StartEngineSound();
    void KillOrStartEngine(int on);

    // Takes the on-screen controls of the in-game display, when there is one.
    void AssignControlButtons();

    void start() override;
    void on_destroy() override;
    void update() override;
    void fixed_update() override;
    void on_collision_enter(const Collision& collision) override;

    // The horn's source ("hornSound"), for whoever wants to know whether it plays.
    AudioSource* horn_source() const { return sounds_.horn(); }
    bool crashed() const { return crashed_; }

  private:
    // Every device at once, into motorInput, steerInput and boostInput (car_input.cpp).
    void driver_input();
    void steer_front(float angle);
    void skid_sound();
    void lane_change(float axis);
    void lane_push();
    void braking();
    void differential();
    void anti_roll();
    void engine_step();
    void apply_torque();
    float wheel_torque(bool left_side);
    void highway_behaviour();
    void idle_step();
    void lights();
    void roll_over_reset();
    bool highway_scene() const;
    bool has_wheels() const;
    void prepare_sounds();
    void prepare_wreck();
    // Gives a front wheel flying off the car's velocity at its place and the wheel's spin.
    void throw_with_car(Rigidbody& wheel_body, const Transform& at,
                        const WheelCollider& wheel) const;
    std::array<WheelCollider*, 2> front_wheels() const;
    static const std::array<float, 2> pushes_;

    CarSounds sounds_;
    std::vector<Ref<WheelCollider>> all_wheels_;  // every wheel of the vehicle
    std::vector<float> extra_wheel_rotation_;
    std::array<Ref<WheelVisual>, 2> front_visuals_;  // found once, at the start
    std::array<Ref<GameObject>, 2> loose_wheels_;  // the front wheels' debris, hidden till a crash
    bool crashed_ = false;
    bool started_ = false;
    bool highway_scene_ = false;  // the scene's spawner runs a highway game
    float keyboard_steer_ = 0;    // the "Horizontal" axis, eased in
    // The lane-change axis of the last input step. It pushes in every physics step, so the
    // push per second does not depend on how many steps a frame runs.
    float lane_axis_ = 0;
};

}  // namespace vw
