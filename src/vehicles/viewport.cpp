/*
 * Follows the player across the screen by turning its world position into a place on the canvas.
 * start() looks up the camera, player and canvas once; late_update() needs all three and leaves
 * the element where it is while one is missing.
 */
#include "vehicles/viewport.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_layout.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw {

VW_COMPONENT(Viewport) {
    t.field("mainCamera", &Viewport::mainCamera).state();
    t.field("player", &Viewport::player).state();
    t.field("wsRT", &Viewport::wsRT).state();
}

void Viewport::start() {
    Engine& e = engine();
    if (GameObject* cam = e.find_with_tag("MainCamera"))
        mainCamera = Ref<Camera>(cam->get_component_in_children<Camera>());
    player = Ref<GameObject>(e.find_with_tag("Player"));
    if (MenuHandlerGameplay* display = MenuHandlerGameplay::Instance(e))
        if (GameObject* canvas = display->gameplayCanvas.get())
            wsRT = Ref<RectLayout>(canvas->get_component<RectLayout>());
}

void Viewport::late_update() {
    GameObject* p = player.get();
    Camera* cam = mainCamera.get();
    RectLayout* rt = wsRT.get();
    if (!p || !cam || !rt) return;
    const Vec3 uv = cam->world_to_viewport_point(p->transform().position());
    const Vec2 size = rt->size();
    // Viewport coordinates run from 0 to 1 across the view, and the result counts from the
    // canvas's centre: on a width of 800, 0.75 gives 600 - 400 = 200.
    transform().set_local_position({uv.x * size.x - size.x / 2, uv.y * size.y - size.y / 2, 0});
}

}  // namespace vw
