#pragma once
// An on-screen drive button (gas, brake, steer left/right, boost). Holding it moves `input`
// towards 1, releasing towards 0, by `sensitivity` per second; vehicles read `input` only.
#include "platform/core/component.hpp"

namespace vw {

class DriveButton : public Component {
public:
    float input = 0;        // 0..1
    float sensitivity = 3;  // per second
    bool pressing = false;

    void OnPress() { pressing = true; }
    void OnRelease() { pressing = false; }
    void update() override;
};

}  // namespace vw
