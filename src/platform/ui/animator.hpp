#pragma once
// Drives a UI or object animation from named bool parameters ("transition",
// "BarEnabled"). The state it shows follows the parameters.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"

namespace vw {

struct AnimatorBool {
    std::string name;
    int value = 0;  // 0 or 1
};

class Animator : public Component {
public:
    std::vector<AnimatorBool> bools;

    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
};

}  // namespace vw
