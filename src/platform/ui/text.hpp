#pragma once
// A line or block of text on a canvas.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Text : public Component {
public:
    std::string text;
    int font_size = 24;  // pixels at the canvas's reference resolution
    Color color{1, 1, 1, 1};
    Asset font;
};

}  // namespace vw
