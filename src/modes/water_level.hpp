#pragma once
// Marks a scene's sea level: the helicopter's altitude is measured from this object's height.
// A helicopter template cannot point at a scene object, so the helicopter looks for this
// marker when it is made.
#include "platform/core/component.hpp"

namespace vw {

class WaterLevel : public Component {};

}  // namespace vw
