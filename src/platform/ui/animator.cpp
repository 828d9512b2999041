#include "platform/ui/animator.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_STRUCT(AnimatorBool) {
    t.field("name", &AnimatorBool::name);
    t.field("value", &AnimatorBool::value);
}

VW_COMPONENT(Animator) { t.field("bools", &Animator::bools); }

void Animator::set_bool(std::string_view name, bool value) {
    for (AnimatorBool& b : bools)
        if (b.name == name) {
            b.value = value ? 1 : 0;
            return;
        }
    bools.push_back({std::string(name), value ? 1 : 0});
}

bool Animator::get_bool(std::string_view name) const {
    for (const AnimatorBool& b : bools)
        if (b.name == name) return b.value != 0;
    return false;
}

}  // namespace vw
