#pragma once
// Marks a wheel leaves on the road while its tyre slides: a dark ribbon laid along the
// ground where the wheel touches it. On an oil patch the marks turn to a glossy smear.
// Sits on the wheel collider's object (or names its wheel) and lays the ribbon from a child
// object of its own.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace vw {

class TrailRenderer;
class WheelCollider;

class SkidMarks : public Component {
  public:
    Ref<WheelCollider> wheel;    // the collider on this object when not set
    bool oilMarks = false;       // set by the oil patch while the car slides on it
    float slipThreshold = 0.3f;  // slip (ratio or radians) from which marks are laid
    float width = 0.22f;         // metres
    float fadeSeconds = 6;       // how long a mark stays
    Color markColor{0.05f, 0.05f, 0.05f, 0.8f};
    Color oilColor{0.1f, 0.08f, 0.12f, 0.95f};

    // Marking now (a tyre on the ground, sliding).
    bool marking() const;

    void start() override;
    void update() override;

  private:
    Ref<TrailRenderer> trail_;
    bool marking_ = false;
};

}  // namespace vw
