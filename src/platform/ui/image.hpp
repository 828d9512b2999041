#pragma once
// A picture on a canvas; fill_amount (0..1) reveals part of it, for bars and dials.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Image : public Component {
public:
    Asset sprite;
    Color color{1, 1, 1, 1};
    float fill_amount = 1;
};

}  // namespace vw
