#pragma once
// A glow over the picture where a light is, drawn by cameras whose flare layer is on. On
// the object of a Light it follows that light: dark when the light is off or at 0.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class LensFlare : public Component {
  public:
    Color color{1, 0.95f, 0.85f, 1};
    float brightness = 1;  // 0..2
    float size = 0.12f;    // fraction of the picture's height at brightness 1
};

}  // namespace vw
