#pragma once
// Points the helicopter scene's chase camera at the player's helicopter once it has been
// spawned (the spawner leaves the camera of this scene alone), with this scene's distance
// and height rather than those of a car.
#include "platform/core/component.hpp"

namespace vw {

class HeliCamera : public Component {
  public:
    float distance = 16;  // metres behind the helicopter
    float height = 6;     // metres above it

    void late_update() override;
};

}  // namespace vw
