/*
 * Decides which entries of the promotion list get a page, by dropping this game's own title and
 * then applying the ChildApp filter.
 */
#include "services/cross_promotion_data_base.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/services/service_hub.hpp"

namespace vw {

VW_STRUCT(AppDetail) {
    t.field("AppName", &AppDetail::AppName);
    t.field("AppPackage", &AppDetail::AppPackage);
    t.field("AdImag", &AppDetail::AdImag);
    t.field("ChildApp", &AppDetail::ChildApp);
}

VW_COMPONENT(CrossPromotionDataBase) {
    using D = CrossPromotionDataBase;
    t.field("currentAppPackageName", &D::currentAppPackageName);
    t.field("ChildApp", &D::ChildApp);
    t.field("Selected", &D::Selected);
    t.field("Unselected", &D::Unselected);
    t.field("AppList", &D::AppList);
}

std::string CrossPromotionDataBase::own_package() const {
    // The field wins over the store settings. With neither a field nor a hub the result is empty,
    // which matches only entries that have no package id.
    if (!currentAppPackageName.empty()) return currentAppPackageName;
    ServiceHub* hub = ServiceHub::of(engine());
    return hub ? hub->config().store.package_id : std::string();
}

bool CrossPromotionDataBase::shows(const AppDetail& app) const {
    // Read each time: a carousel may build its pages before this object has woken.
    if (app.AppPackage == own_package()) return false;
    // The filter off lets marked and unmarked entries through alike.
    return !ChildApp || app.ChildApp;
}

}  // namespace vw
