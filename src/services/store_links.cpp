/*
 * Builds store page links and opens them through the service hub. Both open calls get the settings
 * from store_of, check the id they need, and return what open_link answers.
 */
#include "services/store_links.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/services/url.hpp"

namespace vw {

std::string details_link(const StoreSettings& store, std::string_view package_id) {
    return build_url(store.address, "/store/apps/details", {{"id", std::string(package_id)}});
}

std::string developer_link(const StoreSettings& store) {
    return build_url(store.address, "/store/apps/developer", {{"id", store.developer_id}});
}

namespace {
// The store settings, or null (logged, naming the caller) when links cannot be made.
const StoreSettings* store_of(Engine& engine, std::string_view who, ServiceHub*& hub) {
    // hub is handed back through the parameter, and a non-null result guarantees that it is set.
    // The returned settings belong to the hub's configuration, so callers must not free them.
    hub = ServiceHub::of(engine);
    if (!hub || hub->config().store.address.empty()) {
        engine.log().error(cat(who, ": no store address in the services' settings"));
        return nullptr;
    }
    return &hub->config().store;
}
}  // namespace

bool open_details_page(Engine& engine, std::string_view package_id, std::string_view who) {
    ServiceHub* hub = nullptr;
    const StoreSettings* store = store_of(engine, who, hub);
    if (!store) return false;
    // An empty argument falls back to this game's id from the settings; if that is empty too, the
    // check below stops before a link is built.
    std::string id(package_id.empty() ? std::string_view(store->package_id) : package_id);
    if (id.empty()) {
        engine.log().error(cat(who, ": no package id for the store page"));
        return false;
    }
    return hub->open_link(details_link(*store, id));
}

bool open_developer_page(Engine& engine, std::string_view who) {
    ServiceHub* hub = nullptr;
    const StoreSettings* store = store_of(engine, who, hub);
    if (!store) return false;
    // There is no fallback for the developer id, so an empty one ends the call here.
    if (store->developer_id.empty()) {
        engine.log().error(cat(who, ": no developer id in the services' settings"));
        return false;
    }
    return hub->open_link(developer_link(*store));
}

}  // namespace vw
