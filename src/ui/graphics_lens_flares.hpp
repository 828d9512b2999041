#pragma once
// The lens-flare switch of the graphics menu. It only keeps the "LensFlares" key: the
// showroom and each play scene's spawner read it and turn the flares on or off.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Image;

class GraphicsLensFlares : public Component {
  public:
    Ref<Image> sprite;  // the button's own image
    Asset onSprite;     // the look while flares are on
    Asset offSprite;    // the image's picture when the button is created

    void Check();

    void awake() override;
    void update() override;
};

}  // namespace vw
