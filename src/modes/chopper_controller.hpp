#pragma once
// The player's helicopter: lift along its up axis, yaw, roll and pitch torques, travel forces
// from its tilt, self-levelling, four engine sounds, the rotor meshes that swap for blurred
// ones at speed, and the pilot's readouts in the immediate-mode GUI. It sits on the root of a
// helicopter template beside the rigid body it flies and answers "EnableController" and
// "DisableController" as the wheeled vehicles do.
//
// Units: forces in newtons and torques in newton-metres, applied in the helicopter's own
// frame; speeds in metres per second (airSpeed is the game's speed unit, |velocity| × 3);
// angles in degrees, −180..180; yaw rates in radians per second; times in seconds.
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/values.hpp"
#include "vehicles/vehicle_driver.hpp"

namespace vw {

class AudioSource;
class DriveButton;
class Rigidbody;

// The four pieces of a physics step that decide forces, written as plain functions so that
// their numbers can be checked one case at a time.
namespace chopper {
// Lift along the up axis for a throttle and a vertical speed (positive climbing).
float lift(float motor_input, float altitude_speed, float engine_torque, float idle_torque,
           float max_raising_speed);
// Yaw torque about the up axis; zero once the rate in the input's direction reaches the limit.
float yaw_torque(float yaw_input, float yaw_speed, float yaw_torque_per_input, float max_yaw_speed,
                 float damping);
// Roll or pitch torque: a levelling torque angle × level_gain when there is no input or the
// angle is 15 degrees or more, plus the pilot's input × gain.
float axis_torque(float input, float angle, float gain, float level_gain);
// Local Euler angle 0..360 as −180..180.
float signed_angle(float degrees);
}  // namespace chopper

class ChopperController : public Component, public VehicleDriver {
  public:
    Ref<Rigidbody> rigid;  // on the same object, taken at creation
    bool demoGUI = false;  // draw the debug readout
    bool dashBoard = true;
    bool canControl = true;
    bool mobileController = false;  // kept from the phone layout: every device flies anyway
    float gyroTiltMultiplier = 2;   // roll and pitch input per g of tilt
    Ref<DriveButton> gasPedal;
    Ref<DriveButton> brakePedal;
    Ref<DriveButton> leftArrow;
    Ref<DriveButton> rightArrow;
    bool engineRunning = false;  // set once the start-up has finished; never cleared
    bool inputEnabled = true;    // false holds roll, yaw and pitch input at 0
    // The mouse is held (hidden, relative) while the pilot flies with it: control, input
    // and the clock all running. A pause, an ad, the end of the run or the menus let it go.
    bool mouseHeld = false;
    bool invertedControls = false;
    float motorInput = 0;  // throttle: keyboard −0.02..1, phone −0.5..1
    float rollInput = 0;
    float yawInput = 0;
    float pitchInput = 0;
    float pitchAngle = 0;              // degrees, read by the input step
    float rollAngle = 0;               // degrees, read by the input step
    float altitudeSpeed = 0;           // m/s along the helicopter's up axis
    float altitudeSpeedIndicator = 0;  // pixels down the screen of the climb-rate arrow
    float yawSpeed = 0;                // rad/s about the helicopter's up axis
    float pitchSpeed = 0;              // degrees, read by the engine step
    float rollSpeed = 0;               // degrees, read by the engine step
    float fallG = 0;                   // smoothed forward travel force, N
    float rollG = 0;                   // smoothed sideways travel force, N
    float guiWidth = 0;                // pixels the debug readout sits left of the right edge
    Ref<GameObject> COM;               // child object marking the centre of mass
    Ref<GameObject> WaterLevel;    // altitude is measured from here; else the scene's WaterLevel
    float altitude = 0;            // m
    float airSpeed = 0;            // speed units
    float gyro = 0;                // roll for display, degrees, sign reversed
    float EngineTorque = 500;      // N of full lift
    float idleEngineTorque = 125;  // N of lift at zero throttle
    float YawTorque = 1000;        // N·m per unit of yaw input
    float RollTorque = 150;        // N·m per unit of roll input
    float PitchTorque = 1000;      // N·m per unit of pitch input
    float LinearTorque = 750;      // N of travel force per degree of tilt
    float MaxRaisingSpeed = 20;    // m/s of climb above which throttle gives no lift
    float MaxYawSpeed = 1;         // rad/s above which yaw input gives no torque
    float deaccelerationYawSpeed = 500;  // N·m per rad/s of yaw damping without input
    Ref<GameObject> MainPropellerSpinning;
    Ref<GameObject> TailPropellerSpinning;
    Ref<GameObject> MainPropeller;
    Ref<GameObject> TailPropeller;
    float PropellerRPM = 100;  // degrees the rotors turn per physics step
    float engineBootTime = 2;  // s
    Ref<AudioSource> EngineStart;
    Asset EngineStartSound;
    Ref<AudioSource> EngineIdle;
    Asset EngineIdleSound;
    Ref<AudioSource> EngineHard;
    Asset EngineHardSound;
    Ref<AudioSource> EngineHardG;
    Asset EngineHardGSound;
    Ref<AudioSource> EngineCrash;
    Asset EngineCrashSound;
    Asset altitudeIndicator;  // dashboard pictures
    Asset arrowIndicator;
    Asset altitudeScale;

    // The rotor speed at and above which the blurred meshes show.
    static constexpr float kBlurRpm = 800;
    // Relative speed (m/s) a collision must exceed to make a crash sound.
    static constexpr float kCrashSpeed = 5;

    void EnableController() { canControl = true; }
    void DisableController() { canControl = false; }
    float motor_input() const override { return motorInput; }
    bool can_control() const override { return canControl; }
    void hide_readouts() override {
        dashBoard = false;
        demoGUI = false;
    }
    AudioSource* CreateAudioSource(std::string_view audioName, float minDistance, float volume,
                                   const Asset& audioClip, bool loop, bool playNow,
                                   bool destroyAfterFinished);
    Sequence StartEngine();
    Sequence Init();
    void MobileGUI();

    void awake() override;
    void update() override;
    void fixed_update() override;
    void on_disable() override;
    void on_collision_enter(const Collision& collision) override;
    void on_gui() override;

  private:
    // The four parts of a physics step, in the order they run.
    void input_step(float dt);
    void engine_step();
    void sound_step(float dt);
    void visual_step(float dt);
    void pilot_input();
    void hold_mouse(bool on);
    void read_speeds();
    void debug_readout(float width);
    void dashboard(float width, float height, float dt);
    void show_rotors(bool blurred);
};

}  // namespace vw
