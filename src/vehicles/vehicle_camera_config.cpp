#include "vehicles/vehicle_camera_config.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(VehicleCameraConfig) {
    t.field("distance", &VehicleCameraConfig::distance);
    t.field("height", &VehicleCameraConfig::height);
    t.field("reverseCam", &VehicleCameraConfig::reverseCam);
}

}  // namespace vw
