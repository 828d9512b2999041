/*
 * Registers seven picture fields by name for reflection, fill_amount with a range of 0 to 1;
 * shows_state_of is left unregistered.
 */
#include "platform/ui/image.hpp"

namespace vw {

VW_COMPONENT(Image) {
    t.field("sprite", &Image::sprite);
    t.field("color", &Image::color);
    t.field("fill_amount", &Image::fill_amount).range(0, 1);
    t.field("fill_method", &Image::fill_method);
    t.field("fill_reverse", &Image::fill_reverse);
    t.field("preserve_aspect", &Image::preserve_aspect);
    t.field("raycast_target", &Image::raycast_target);
}

}  // namespace vw
