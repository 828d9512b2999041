#pragma once
// Puts a wheel's drawn object where its wheel collider says the wheel is: at the end of the
// suspension's travel, turned by steering and spin, and leaned by a little camber as the
// suspension compresses. The drawn object must not be the collider's own object (moving that
// would move the suspension); put it beside it or anywhere under the vehicle.
#include "platform/core/component.hpp"

namespace vw {

class WheelCollider;

class WheelVisual : public Component {
  public:
    Ref<WheelCollider> wheel;
    // Degrees the wheel's top leans inwards at full compression (0 at full extension).
    float camber = 0;

    void late_update() override;
};

}  // namespace vw
