#pragma once
// One of the two steering-scheme buttons of the options menus (on-screen keys or tilting
// the device). Pressing it stores its scheme in the profile and switches the vehicle on the
// road at once; every frame its picture shows whether its scheme is the stored one.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Image;

VW_ENUM(controllerType, keypad, accelerometer);

class ControllerType : public Component {
  public:
    controllerType _controllerType = controllerType::keypad;  // the scheme this button selects
    Asset enabledTexture;  // the look while its scheme is the stored one
    Asset defaultTexture;  // the other look: the image's picture when the button is created
    Ref<Image> sprite;     // the button's own image

    void Check();

    void awake() override;
    void update() override;
};

}  // namespace vw
