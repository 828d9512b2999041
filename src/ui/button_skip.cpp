/*
 * Exposes OnClick by name, so a button's wiring can call it.
 */
#include "ui/button_skip.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(ButtonSkip) {
    t.op("OnClick", &ButtonSkip::OnClick);
}

}  // namespace vw
