#pragma once
// The frame-rate switch of the graphics menu: flips "ShowFPS" between 0 and 1 and shows
// onSprite while it is 1, otherwise the picture its image had when it was created.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Image;

class FPSDisplayToggle : public Component {
  public:
    Ref<Image> sprite;  // the button's own image
    Asset onSprite;
    Asset offSprite;  // the image's picture when the button is created

    void Check();

    void awake() override;
    void update() override;
};

}  // namespace vw
