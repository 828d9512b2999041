#pragma once
// The name tag over a computer-driven car: after every frame's updates it turns its forward
// axis towards the camera it was given, so the tag always faces the view in use. Its plate,
// a UI element, shows the car's name where the tag appears in that camera's view, smaller
// with distance, and is hidden while the tag is behind the camera or far off.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace vw {

class RectLayout;
class Text;

class AINameTag : public Component {
  public:
    Ref<GameObject> cam;    // the camera's object; none at first
    Ref<RectLayout> plate;  // the name plate on its own canvas (optional)
    Ref<Text> label;        // the plate's text, set to the car's name
    float fullSizeAt = 14;  // m from the camera within which the plate is drawn full size
    float hideBeyond = 90;  // m from the camera beyond which it is not drawn

    void late_update() override;

  private:
    void place_plate();
};

}  // namespace vw
