/*
 * Switches the referenced panel object on or off from two bound calls; with an empty reference,
 * both do nothing.
 */
#include "services/promo_panel.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(PromoPanel) {
    t.field("panel", &PromoPanel::panel);
    t.op("Open", &PromoPanel::Open);
    t.op("Close", &PromoPanel::Close);
}

void PromoPanel::Open() {
    if (GameObject* p = panel.get()) p->set_active(true);
}

void PromoPanel::Close() {
    if (GameObject* p = panel.get()) p->set_active(false);
}

}  // namespace vw
