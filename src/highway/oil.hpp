#pragma once
// An oil patch: a vehicle-layer collider entering its trigger makes the player's vehicle
// lose most of its sideways grip for 2 s, with a sudden yaw to the right, and lays oily
// skid marks meanwhile. The grip found at the start is put back at the end.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/physics/wheel_types.hpp"

namespace vw {

class SkidMarks;
class WheelCollider;

class Oil : public Component {
  public:
    static constexpr double kSlipSeconds = 2;
    static constexpr float kYaw = 100000;  // rad/s², mass-independent, about the vehicle's up

    std::vector<Ref<WheelCollider>> wheelColliders;  // the player's, taken as a slip starts
    float targetSlip = 0.25f;                        // sideways stiffness while slipping
    std::vector<float> defaultSlips;
    std::vector<WheelFrictionCurve> frictionCurves;
    Ref<SkidMarks> skidmarks;  // kept for the scene's designers

    Sequence Slip(bool save_grip);

    void awake() override;
    void on_trigger_enter(Collider& other) override;

  private:
    void set_oil_marks(WheelCollider& wheel, bool on);

    // Lists filled during a slip, kept with their storage.
    std::vector<WheelCollider*> scratch_wheels_;
    std::vector<SkidMarks*> scratch_marks_;
};

}  // namespace vw
