#pragma once
// A UI element of the gameplay canvas that sits over the player's vehicle on screen.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace vw {

class Camera;
class RectLayout;

class Viewport : public Component {
  public:
    Ref<Camera> mainCamera;  // the camera on, or under, the object tagged "MainCamera"
    Ref<GameObject> player;  // the object tagged "Player"
    Ref<RectLayout> wsRT;    // the gameplay canvas's rect

    void start() override;
    void late_update() override;
};

}  // namespace vw
