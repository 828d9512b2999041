#include "vehicles/exhaust_gasses.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/trail_renderer.hpp"

namespace vw {

VW_COMPONENT(ExhaustGasses) {
    t.field("motorInput", &ExhaustGasses::motorInput).state();
    t.field("gasses", &ExhaustGasses::gasses);
    t.field("idleWidth", &ExhaustGasses::idleWidth).unit("m").range(0, 10);
    t.field("fullWidth", &ExhaustGasses::fullWidth).unit("m").range(0, 10);
}

namespace {

// The helicopter's controller comes first; any other that keeps a float motorInput will do.
Component* motor_of(GameObject& object, const FieldInfo*& field) {
    std::vector<Component*> all;
    object.get_components(all);
    Component* found = nullptr;
    for (Component* c : all) {
        const FieldInfo* f = c->type().field("motorInput");
        if (!f || f->type->kind != Kind::Float || c->type().name == "ExhaustGasses") continue;
        if (!found || c->type().name == "ChopperController") {
            found = c;
            field = f;
        }
    }
    return found;
}

}  // namespace

void ExhaustGasses::start() {
    chopperScript = Ref<Component>(motor_of(game_object(), motor_field_));
    if (TrailRenderer* trail = gasses.get()) gas_color_ = trail->start_color;
}

void ExhaustGasses::update() {
    Component* motor = chopperScript.get();
    if (!motor || !motor_field_) return;
    motorInput = *static_cast<const float*>(field_address(*motor, *motor_field_));
    if (TrailRenderer* trail = gasses.get()) {
        const float load = std::clamp(std::fabs(motorInput), 0.0f, 1.0f);
        trail->start_width = idleWidth + (fullWidth - idleWidth) * load;
        trail->start_color = gas_color_;
        trail->start_color.a = gas_color_.a * (0.35f + 0.65f * load);
    }
}

}  // namespace vw
