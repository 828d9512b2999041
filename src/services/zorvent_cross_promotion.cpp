#include "services/zorvent_cross_promotion.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "services/store_links.hpp"

namespace vw {

VW_COMPONENT(ZorventCrossPromotion) {
    t.op("CrosspromotionGame", &ZorventCrossPromotion::CrosspromotionGame);
}

void ZorventCrossPromotion::CrosspromotionGame(std::string_view bundleId) {
    const std::string who = cat(game_object().path(), "/ZorventCrossPromotion");
    // An empty id would open this game's own page, which is not what the button says.
    if (bundleId.empty()) {
        engine().log().error(cat(who, ": the button gives no package id"));
        return;
    }
    open_details_page(engine(), bundleId, who);
}

}  // namespace vw
