/*
 * Polls each frame for an object tagged "Player" and hands it, with this scene's distance and
 * height, to the chase camera on its own object.
 */
#include "modes/heli_camera.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/render/chase_camera.hpp"

namespace vw {

VW_COMPONENT(HeliCamera) {
    t.field("distance", &HeliCamera::distance).unit("m");
    t.field("height", &HeliCamera::height).unit("m");
}

void HeliCamera::late_update() {
    ChaseCamera* cam = game_object().get_component<ChaseCamera>();
    // A target already set, here or elsewhere, ends the work.
    if (!cam || cam->target) return;
    GameObject* player = engine().find_with_tag("Player");
    if (!player) return;
    cam->target = Ref<GameObject>(player);
    cam->distance = distance;
    cam->height = height;
    cam->reverse_look = false;
    cam->snap();
}

}  // namespace vw
