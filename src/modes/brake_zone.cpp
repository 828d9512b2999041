/*
 * Exposes the brake zone's one tunable, its target speed, through reflection.
 */
#include "modes/brake_zone.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(BrakeZone) {
    t.field("targetSpeed", &BrakeZone::targetSpeed).unit("speed units").range(0, 1000);
}

}  // namespace vw
