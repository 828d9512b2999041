/*
 * Has the ads manager hide its banner on enable and show it on disable; without a manager, nothing
 * happens.
 */
#include "services/show_banner.hpp"

#include "platform/core/reflect.hpp"
#include "services/om_ads_manager.hpp"

namespace vw {

VW_COMPONENT(ShowBanner) {}

void ShowBanner::on_enable() {
    if (OM_AdsManager* ads = OM_AdsManager::Instance(engine())) ads->HideBanner();
}

void ShowBanner::on_disable() {
    if (OM_AdsManager* ads = OM_AdsManager::Instance(engine())) ads->ShowBanner();
}

}  // namespace vw
