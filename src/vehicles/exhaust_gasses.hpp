#pragma once
// Mirrors the motor input of the vehicle it sits on, for its exhaust: whatever controller of
// the object drives it (a helicopter's, a car's), and makes the exhaust trail thicker and denser
// the harder the motor works.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class TrailRenderer;
class VehicleDriver;

class ExhaustGasses : public Component {
  public:
    // The controller whose motorInput is mirrored, found at start (any controller type will
    // do, so it is not a data field).
    Ref<Component> chopperScript;
    float motorInput = 0;       // -1..1, as the controller has it
    Ref<TrailRenderer> gasses;  // may be unset: the exhaust trail
    float idleWidth = 0.08f;    // m, the trail's width with the motor at rest
    float fullWidth = 0.25f;    // m, at full throttle

    void start() override;
    void update() override;

  private:
    VehicleDriver* driver_ = nullptr;  // chopperScript's, while it lives
    Color gas_color_{};
};

}  // namespace vw
