#pragma once
// Moves its object sideways within a band round world x = 0 (and a little forward as it
// does), for a highway run's lane shift; and along its own forward axis on request.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class MyControl : public Component {
  public:
    static MyControl* Instance(Engine& engine);

    float XRange = 4;     // half-width of the band, m
    float MoveSpeed = 1;  // m/s sideways (and five times that forward)

    // Only in a highway run: a shift towards +x for axis > 0, towards -x for axis < 0.
    void LeftRightSwitchingKeyBoard(float axis);
    void Move(float speed);  // metres along its own forward axis

    void start() override;
};

}  // namespace vw
