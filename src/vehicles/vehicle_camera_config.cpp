/*
 * Hands the scene's chase camera a ray test, once, at start, that tells it how far along a line it
 * can go before something solid. The camera must already target this object by then, or it is left
 * as it is.
 */
#include "vehicles/vehicle_camera_config.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/chase_camera.hpp"

namespace vw {

VW_COMPONENT(VehicleCameraConfig) {
    t.field("distance", &VehicleCameraConfig::distance).unit("m");
    t.field("height", &VehicleCameraConfig::height).unit("m");
    t.field("reverseCam", &VehicleCameraConfig::reverseCam);
}

void VehicleCameraConfig::start() {
    Engine& e = engine();
    ChaseCamera* camera = e.find_object_of_type<ChaseCamera>();
    if (!camera || camera->target.get() != &game_object()) return;
    // The ground, the roads and the scenery; never vehicles, traffic or pick-ups.
    const LayerMask solid = e.layers().mask({"Default", "Road", "Terrain"});
    camera->set_obstruction([&e, solid](Vec3 from, Vec3 to) {
        const Vec3 line = to - from;
        const float length = line.length();
        PhysicsWorld* world = e.physics();
        RaycastHit hit;
        // The length is checked before the direction is divided by it. A clear 10 m line gives 10;
        // one with a wall 6 m along gives 6.
        if (!world || length <= 0 || !world->raycast(from, line / length, length, solid, hit))
            return length;
        return hit.distance;
    });
}

}  // namespace vw
