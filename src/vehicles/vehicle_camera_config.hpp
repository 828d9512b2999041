#pragma once
// How the chase camera follows this vehicle in free-roam and arena scenes (highway scenes
// use a fixed camera whatever this says). When the scene's chase camera follows this
// vehicle, it is also given the world's solid parts, so that it comes in along the line to
// the vehicle rather than sink into a wall, a ramp or the ground.
#include "platform/core/component.hpp"

namespace vw {

class VehicleCameraConfig : public Component {
  public:
    float distance = 10;     // metres behind the vehicle
    float height = 5;        // metres above it
    bool reverseCam = true;  // the camera may turn to look back while reversing

    void start() override;
};

}  // namespace vw
