/*
 * Registers WaterLevel as a component with no reflected fields or operations.
 */
#include "modes/water_level.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(WaterLevel) {}

}  // namespace vw
