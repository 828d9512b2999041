#pragma once
// A stretch of the arena where computer-driven cars slow down (before a pit, at an open
// edge): on a trigger volume tagged "BrakeZone". A car inside brakes fully while it is at or
// above `targetSpeed`.
#include "platform/core/component.hpp"

namespace vw {

class BrakeZone : public Component {
  public:
    float targetSpeed = 50;  // speed units (|velocity| × 3)
};

}  // namespace vw
