#pragma once
// A tracked vehicle (tank, excavator): two tracks, each a row of wheel colliders driven
// together. It steers by driving the tracks at different torques — skid steering — and turns
// on the spot when the driver steers without throttle. Input comes from every device at once:
// the keyboard and gamepad axes, the on-screen pedals and arrows, and tilt under the tilt
// scheme; it answers the same control messages as the wheeled vehicles.
//
// Speeds are in the game's speed unit (|velocity| × 3).
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "ui/drive_button.hpp"
#include "vehicles/car_sounds.hpp"
#include "vehicles/vehicle_driver.hpp"

namespace vw {

class TrackedController : public Component, public VehicleDriver {
  public:
    Ref<Rigidbody> rigid;  // taken at start
    std::vector<Ref<WheelCollider>> leftTrackWheels;
    std::vector<Ref<WheelCollider>> rightTrackWheels;

    bool canControl = true;
    bool mobileController = false;  // kept from the phone layout: every device drives anyway
    bool useAccelerometerForSteer = false;  // follows the profile's ControllerType
    bool autoFindButtons = true;
    float gyroTiltMultiplier = 2;  // steering input per g of sideways tilt
    bool lowBattery = false;       // torque held at lowBatteryTorque
    // Highway runs (written by the spawner): the hull steers itself back to +z, by
    // straightenAngle degrees of heading error for full steer.
    bool highwayMode = false;
    float straightenAngle = 15;

    float engineTorque = 4000;     // N·m per track, shared among its wheels
    float lowBatteryTorque = 300;  // N·m per track
    float brake = 6000;            // N·m per wheel at full brake
    float maxspeed = 35;           // no drive forward above it
    float maxReverseSpeed = 20;    // no drive backward above it
    float turnRate = 45;           // degrees per second at full steer, standing
    float turnAssist = 4;          // how hard the hull is helped round, 1/s
    float speed = 0;               // written every physics step
    float motorInput = 0;          // -1..1
    float steerInput = 0;          // -1..1
    float leftTrackInput = 0;      // -1..1, what each track is asked for this step
    float rightTrackInput = 0;

    Asset engineClip;
    Asset HornClip;
    Asset engineStartClip;

    Ref<DriveButton> gasPedalUI;
    Ref<DriveButton> brakePedalUI;
    Ref<DriveButton> leftArrowUI;
    Ref<DriveButton> rightArrowUI;

    void EnableController() { canControl = true; }
    void DisableController() { canControl = false; }
    float motor_input() const override { return motorInput; }
    bool can_control() const override { return canControl; }
    void EnableAccelerometer() { useAccelerometerForSteer = true; }
    void DisableAccelerometer() { useAccelerometerForSteer = false; }
    void EnableLowBattery() { lowBattery = true; }
    void DisableLowBattery() { lowBattery = false; }
    void Horn() { sounds_.toggle_horn(); }

    AudioSource* horn_source() const { return sounds_.horn(); }

    void start() override;
    void update() override;
    void fixed_update() override;

  private:
    void read_controller_type();
    void read_input();
    float heading_error() const;
    void drive_track(const std::vector<Ref<WheelCollider>>& wheels, float input, float forward);

    CarSounds sounds_;
    int controller_type_ = -1;  // last value read from the profile
    bool started_ = false;
};

}  // namespace vw
