/*
 * Names the flare's colour, brightness and size as data fields.
 */
#include "platform/render/lens_flare.hpp"

namespace vw {

VW_COMPONENT(LensFlare) {
    t.field("color", &LensFlare::color);
    t.field("brightness", &LensFlare::brightness);
    t.field("size", &LensFlare::size);
}

}  // namespace vw
