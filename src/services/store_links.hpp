#pragma once
// Links to the app store: a title's details page and the maker's developer page, from the
// store settings (address, this game's package id, the developer id). Every value is
// escaped, so an id with spaces, '&' or '#' stays one value of the link.
#include <string>
#include <string_view>

namespace vw {

class Engine;
struct StoreSettings;

std::string details_link(const StoreSettings& store, std::string_view package_id);
std::string developer_link(const StoreSettings& store);

// Opens the details page of `package_id` (empty: this game's own) or the developer page,
// through the services. False, logged, without services, a store address or an id.
bool open_details_page(Engine& engine, std::string_view package_id, std::string_view who);
bool open_developer_page(Engine& engine, std::string_view who);

}  // namespace vw
