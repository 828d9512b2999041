/*
 * Takes the vehicle count and names from the enum's registration, builds resource paths from the
 * names, and has awake() load one template per index into playerCars.
 */
#include "vehicles/vehicle_list.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/singleton.hpp"
#include "platform/core/text.hpp"

namespace vw {

VW_COMPONENT(VehicleList) {
    t.field("playerCars", &VehicleList::playerCars).state();
}

namespace {
const EnumInfo& vehicle_enum() {
    // Looked up on the first call and kept, so later calls skip the search.
    static const EnumInfo* info = registry().find_enum(typeid(Vehicle_List));
    return *info;
}
}  // namespace

int vehicle_count() {
    return static_cast<int>(vehicle_enum().values.size());
}

const std::string& vehicle_name(int index) {
    // The function returns a reference, so an unknown index needs an empty string that outlives
    // the call.
    static const std::string none;
    const std::string* n = vehicle_enum().name_of(index);
    return n ? *n : none;
}

std::string vehicle_resource_path(int index) {
    return cat("PlayerVehicles/", vehicle_name(index));
}

VehicleList* VehicleList::Instance(Engine& engine) {
    return SceneSingleton<VehicleList>::get(engine);
}

void VehicleList::awake() {
    const int n = vehicle_count();
    playerCars.assign(static_cast<std::size_t>(n), Prefab{});
    for (int i = 0; i < n; ++i)
        playerCars[static_cast<std::size_t>(i)] = engine().load_template(vehicle_resource_path(i));
}

}  // namespace vw
