#include "platform/ui/image.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(Image) {
    t.field("sprite", &Image::sprite);
    t.field("color", &Image::color);
    t.field("fill_amount", &Image::fill_amount);
}

}  // namespace vw
