#pragma once
// A line or block of text on a canvas, drawn with the bundled DejaVu Sans unless it names
// another font. It wraps between words to its rect's width (unless wrap is off) and aligns
// inside the rect; text that does not fit runs over the rect's edge.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"

namespace vw {

VW_ENUM(TextAlign, upper_left, upper_center, upper_right, middle_left, middle_center, middle_right,
        lower_left, lower_center, lower_right);

class Text : public Component {
  public:
    std::string text;
    int font_size = 24;  // canvas units: pixels at the canvas's reference resolution
    Color color{1, 1, 1, 1};
    Asset font;  // a .ttf under data/; unset: DejaVu Sans
    TextAlign alignment = TextAlign::middle_center;
    bool wrap = true;
    float line_spacing = 1;       // times the font's line height
    bool raycast_target = false;  // labels let presses through to what is under them
};

}  // namespace vw
