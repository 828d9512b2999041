#include "platform/ui/slider.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(Slider) {
    t.field("value", &Slider::value);
    t.field("min_value", &Slider::min_value);
    t.field("max_value", &Slider::max_value);
}

}  // namespace vw
