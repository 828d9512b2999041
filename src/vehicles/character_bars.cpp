/*
 * Registers the four showroom bars by name, so that reflected data can fill a CharacterSpecs.
 */
#include "vehicles/character_bars.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_STRUCT(CharacterSpecs) {
    t.field("speed", &CharacterSpecs::speed);
    t.field("accelration", &CharacterSpecs::accelration);
    t.field("enginePower", &CharacterSpecs::enginePower);
    t.field("handling", &CharacterSpecs::handling);
}

}  // namespace vw
