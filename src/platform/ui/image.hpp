#pragma once
// A picture on a canvas, stretched over its rect (or fitted, keeping its shape). Without a
// sprite it is a plain rectangle of its colour. fill_amount (0..1) reveals part of it, for
// bars and dials: from the left (horizontal), from the bottom (vertical) or clockwise from
// twelve o'clock (radial); fill_reverse starts from the other side.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Button;

VW_ENUM(ImageFill, horizontal, vertical, radial);

class Image : public Component {
  public:
    Asset sprite;
    Color color{1, 1, 1, 1};
    float fill_amount = 1;
    ImageFill fill_method = ImageFill::horizontal;
    bool fill_reverse = false;
    bool preserve_aspect = false;
    bool raycast_target = true;  // catches pointers, so what is under it is not pressed

    // The button whose state (normal, pressed, disabled) this picture shows; set by that
    // button, not by the scene data.
    Ref<Button> shows_state_of;
};

}  // namespace vw
