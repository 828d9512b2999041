#pragma once
// The vehicle catalogue: one template per vehicle index, loaded from
// "PlayerVehicles/<name>" when the component is created. The index is the value of
// Vehicle_List everywhere (profile keys, showroom, spawner); the number of vehicles is the
// number of its enumerators and nothing else.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"

namespace vw {

VW_ENUM(Vehicle_List, Sahin, Rebel, PD, Travis, Chief, Jeep1, Jeep2, Iceberg, Monster, Medic,
        Cicada, BigFootGreen, BigFootBlue, BigfootYellow, Chopper, Bull, Tiger, Helicopter);

// The number of vehicles and the name of each index, read from the enum's registration.
int vehicle_count();
const std::string& vehicle_name(int index);  // empty outside 0..count-1
// "PlayerVehicles/" followed by the vehicle's name.
std::string vehicle_resource_path(int index);

class VehicleList : public Component {
  public:
    static VehicleList* Instance(Engine& engine);

    // Element i is the template of vehicle i; an empty Prefab where the resource is missing.
    std::vector<Prefab> playerCars;

    void awake() override;
};

}  // namespace vw
