/*
 * Each update overwrites the rotation with pitch 90, the root's yaw and zero roll.
 */
#include "vehicles/projector_rotation.hpp"

namespace vw {

VW_COMPONENT(ProjectorRotation) {}

void ProjectorRotation::update() {
    const float heading = transform().root().euler_angles().y;
    transform().set_euler_angles({90, heading, 0});
}

}  // namespace vw
