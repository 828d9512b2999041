#pragma once
// A soft dark patch on the ground under an object, `size` metres across (x by z), where the
// quality level draws no real shadows: placed at the ground under a vehicle, it moves with it.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class BlobShadow : public Component {
  public:
    Vec2 size{2, 4};
    float darkness = 0.45f;  // 0 clear, 1 black
};

}  // namespace vw
