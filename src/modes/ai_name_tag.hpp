#pragma once
// The name tag over a computer-driven car: after every frame's updates it turns its forward
// axis towards the camera it was given, so the tag always faces the view in use.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace vw {

class AINameTag : public Component {
  public:
    Ref<GameObject> cam;  // the camera's object; none at first

    void late_update() override;
};

}  // namespace vw
