/*
 * Keeps a car's name tag turned towards its camera and draws the name as a plate on the screen.
 * late_update() turns the tag first, then place_plate() copies the name, projects the tag into the
 * view and sets the plate's alpha, anchors and scale. Without an active camera the plate is
 * hidden.
 */
#include "modes/ai_name_tag.hpp"

#include <algorithm>

#include "modes/ai_car_controller.hpp"
#include "platform/core/reflect.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"

namespace vw {

VW_COMPONENT(AINameTag) {
    t.field("cam", &AINameTag::cam).state();
    t.field("plate", &AINameTag::plate);
    t.field("label", &AINameTag::label);
    t.field("fullSizeAt", &AINameTag::fullSizeAt).unit("m").range(0, 1e4);
    t.field("hideBeyond", &AINameTag::hideBeyond).unit("m").range(0, 1e5);
}

namespace {
constexpr float kSmallest = 0.7f;  // the plate's scale far off, so the name stays readable
}  // namespace

void AINameTag::late_update() {
    if (GameObject* c = cam.get()) {
        const Vec3 to = c->transform().position() - transform().position();
        if (to.length_squared() > 1e-8f) transform().set_rotation(Quat::look_rotation(to));
    }
    place_plate();
}

void AINameTag::place_plate() {
    RectLayout* p = plate.get();
    if (!p) return;
    if (Text* t = label.get()) {
        // The car controller is looked up on the topmost object, so the tag may hang at any depth
        // below it.
        const Transform* root = &transform();
        while (root->parent()) root = root->parent();
        if (const AICarController* car = root->game_object().get_component<AICarController>();
            car && t->text != car->AIName)
            t->text = car->AIName;
    }
    GameObject* c = cam.get();
    const Camera* camera = c ? c->get_component_in_children<Camera>() : nullptr;
    const Vec3 at = camera && camera->game_object().active_in_hierarchy()
                        ? camera->world_to_viewport_point(transform().position())
                        : Vec3{0, 0, -1};
    const bool seen = at.z > 0.5f && at.z < hideBeyond && at.x > -0.1f && at.x < 1.1f &&
                      at.y > -0.1f && at.y < 1.1f;
    p->alpha = seen ? 1.0f : 0.0f;
    if (!seen) return;
    p->anchor_min = p->anchor_max = {at.x, at.y};
    p->anchored_position = {};
    // With fullSizeAt at 14, a depth of 17.5 gives 0.8, and from 20 on the floor of 0.7 holds. The
    // test for seen keeps at.z above 0.5, so this never divides by zero.
    const float s = std::clamp(fullSizeAt / at.z, kSmallest, 1.0f);
    p->transform().set_local_scale({s, s, 1});
}

}  // namespace vw
