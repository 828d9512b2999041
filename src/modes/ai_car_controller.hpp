#pragma once
// A computer-driven car of the arena. It chases a target car picked at random among the cars
// of the arena, steering along the path its navigation agent plans over the arena's walkable
// surface, swerving from obstacles seen by four forward rays, braking in brake zones, backing
// up when it is stuck, righting itself after a roll-over, and dropping out in a dead zone.
//
// Speeds are in the game's speed unit (|velocity| × 3), angles in degrees, times in seconds.
// The arena controller writes `canControl`, `AIName`, `AIIndex` and the first `waypoint`.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/values.hpp"
#include "vehicles/drivetrain.hpp"  // WheelType
#include "vehicles/vehicle_driver.hpp"

namespace vw {

class AudioSource;
class NavMeshAgent;
class Rigidbody;
class WheelCollider;

class AICarController : public Component, public VehicleDriver {
  public:
    Ref<Rigidbody> rigid;  // taken at start
    Ref<WheelCollider> FrontLeftWheelCollider;
    Ref<WheelCollider> FrontRightWheelCollider;
    Ref<WheelCollider> RearLeftWheelCollider;
    Ref<WheelCollider> RearRightWheelCollider;
    float antiRoll = 10000;     // N per unit of suspension travel difference
    Ref<GameObject> waypoint;   // the car being chased
    LayerMask raycastLayers;    // what the obstacle rays see
    int wideRayDistance = 20;   // m, the ±25° rays
    int tightRayDistance = 20;  // m, the ±7° rays
    float newInputSteer = 0;    // obstacle-avoidance steering, -1.5..1.5
    bool raycasting = false;    // some ray hit in the last step
    float resetTime = 0;        // stuck counter: 3 after one second below speed 5
    Ref<GameObject> COM;        // centre-of-mass marker
    bool reversing = false;
    float steerInput = 0;             // -1..1
    float motorInput = 0;             // 0.85..1 while chasing
    float brakeInput = 0;             // 0 or 1
    Ref<NavMeshAgent> navigator;      // made at start
    Ref<GameObject> navigatorObject;  // "Navigator", the agent's child object
    WheelType _wheelTypeChoise = WheelType::RWD;
    std::vector<Curve> engineTorqueCurve;  // torque factor over speed, one per gear
    float engineTorque = 750;              // N·m at full throttle
    float brakeTorque = 1000;              // N·m on each front wheel
    float minEngineRPM = 1000;
    float maxEngineRPM = 6000;
    float maxSpeed = 180;  // not used by the driving steps
    float speed = 0;
    float engineRPM = 0;
    float steerAngle = 20;                  // current maximum steering angle
    float highSpeedSteerAngle = 10;         // reached at highSpeedSteerAngleAtSpeed
    float highSpeedSteerAngleAtSpeed = 80;  // speed units
    float defsteerAngle = 0;                // steerAngle at start
    int currentGear = 0;
    int totalGears = 6;
    float gearShiftRate = 10;      // wheel-to-engine speed factor
    std::vector<float> gearSpeed;  // speed at which each gear begins
    float acceleration = 0;        // forward, m/s²
    float lastVelocity = 0;        // forward, m/s
    Ref<AudioSource> engineAudio;  // made at start
    Asset engineClip;
    std::vector<Asset> crashClips;
    std::string AIName = "AI Name";
    int AIIndex = 0;                      // row on the AI board
    bool canControl = true;               // cleared by the arena while its intro runs
    std::vector<Ref<Rigidbody>> allCars;  // the cars this one may chase

    // Repeating timers.
    void RandomizeTarget();
    void ResetTime() { resetTime = 0; }

    // The steering the four obstacle rays ask for, from each ray's hit distance (negative:
    // no hit). +25° and +7° look to the right; a near hit there steers left.
    static float ray_steer(const float hits[4], float wide, float tight);

    float motor_input() const override { return motorInput; }
    bool can_control() const override { return canControl; }

    void start() override;
    void fixed_update() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
    void on_collision_enter(const Collision& collision) override;

  private:
    void engine_step();
    void navigation();
    void obstacle_rays();
    void stuck_check();
    void anti_roll();
    void shift_gears();
    void change_gear(int gear);
    void find_cars();
    void remove_lens_flares();
    void board_colour(Color c);

    bool started_ = false;
    int wheel_layer_ = -1;  // "Wheel"
};

}  // namespace vw
