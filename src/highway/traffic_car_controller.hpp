#pragma once
// The driver of one traffic vehicle: straight ahead along +z in its lane at a speed limit
// that is drawn again every 5 seconds, braking for anything within 10 units ahead. It lights
// its brake lights with trails at night, gives up control when the player's vehicle hits it
// (hazard blinkers on, body free to tumble) and takes control back once the pool has put
// it more than 20 units ahead of the player. A vehicle overlapping other traffic asks the
// pool to move it on.
//
// Speeds are in the game's speed unit (|velocity| × 3); torques in N·m.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Light;
class WheelCollider;

class TrafficCarController : public Component {
  public:
    static constexpr float kLookAhead = 10;     // units of road checked for obstacles
    static constexpr float kRecoverAhead = 20;  // a crashed vehicle this far ahead recovers
    static constexpr float kSpeedSpread = 10;   // re-drawn limits stay this close to the start
    static constexpr float kSpeedPeriod = 5;    // seconds between re-drawn limits
    static constexpr float kNightBrakeLight = 0.35f;
    static constexpr float kBlinkerOn = 3;  // hazard blinker intensity at its peak
    // Traffic this far apart sideways, m, is in another lane (half the lane spacing).
    static constexpr float kHalfLane = 1.1f;
    // Longer than any traffic vehicle with its overlap trigger, m.
    static constexpr float kLongest = 12;

    float dist = 0;  // own z − the player's z, every physics step
    Ref<GameObject> player;
    bool canControl = true;
    float engineTorque = 0.15f;  // on every wheel while accelerating
    float speed = 0;
    float maximumSpeed = 50;  // re-drawn every 5 s around defMaximumSpeed
    float defMaximumSpeed = 0;
    float brake = 100;    // on every wheel while braking
    Ref<GameObject> CoM;  // its local position is the body's centre of mass
    LayerMask layer;      // what the obstacle ray sees
    std::vector<Ref<WheelCollider>> wc;
    float defY = 0;                        // height at start, restored at recovery
    bool nightMode = false;                // set by the pool before start
    std::vector<Ref<Light>> brakeLights;   // lights named "Brake Light"
    std::vector<Ref<Light>> signalLights;  // lights named "Signal Light"

    void RandomizeSpeed();

    void start() override;
    void fixed_update() override;
    void on_trigger_enter(Collider& other) override { overlap(other); }
    void on_trigger_stay(Collider& other) override { overlap(other); }
    void on_collision_enter(const Collision& collision) override;

    // Whether the vehicle was already re-placed for an overlap in this physics step: the
    // step's other reports (its trigger and its body each meet the other vehicle's) were
    // measured where it no longer is.
    bool replaced_this_step() const { return replaced_at_ == steps_; }

  private:
    void update_signal_lights();
    void set_wheels(float motor, float brake_torque);
    void overlap(Collider& other);
    void collect_lights();

    int traffic_layer_ = -1;
    long long steps_ = 0;         // physics steps run
    long long replaced_at_ = -1;  // the step of the last overlap re-placement
};

}  // namespace vw
