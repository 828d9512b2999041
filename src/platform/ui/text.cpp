#include "platform/ui/text.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(Text) {
    t.field("text", &Text::text);
    t.field("font_size", &Text::font_size);
    t.field("color", &Text::color);
    t.field("font", &Text::font);
}

}  // namespace vw
