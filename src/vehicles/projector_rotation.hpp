#pragma once
// Keeps a projector under a vehicle pointing straight down and turned with the vehicle's
// heading, whatever the vehicle's pitch and roll.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class ProjectorRotation : public Component {
  public:
    void update() override;
};

}  // namespace vw
