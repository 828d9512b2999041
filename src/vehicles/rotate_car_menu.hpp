#pragma once
// The showroom's turntable: turns about its own up axis by a fixed step every frame while
// the main menu is the active scene. The step is per frame on purpose, not per second: the
// menu runs at its fixed frame rate.
#include "platform/core/component.hpp"

namespace vw {

class rotateCarMenu : public Component {
  public:
    float sensitivity = 0.5f;  // degrees per frame

    void update() override;
};

}  // namespace vw
