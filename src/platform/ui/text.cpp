/*
 * Binds the fields of Text to names for reflection; it holds no layout logic, which reads the
 * fields directly.
 */
#include "platform/ui/text.hpp"

namespace vw {

VW_COMPONENT(Text) {
    t.field("text", &Text::text);
    t.field("font_size", &Text::font_size);
    t.field("color", &Text::color);
    t.field("font", &Text::font);
    t.field("alignment", &Text::alignment);
    t.field("wrap", &Text::wrap);
    t.field("line_spacing", &Text::line_spacing);
    t.field("raycast_target", &Text::raycast_target);
}

}  // namespace vw
