/*
 * Each update asks the wheel for its ground contact, decides from the slip whether the tyre is
 * sliding, and drags a trail renderer along under it. start() makes that trail on a child object
 * and must run first; without it update() returns at once. marking_ keeps the last answer, which
 * tells a new mark from one that carries on.
 */
#include "vehicles/skidmarks.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/trail_renderer.hpp"

namespace vw {

VW_COMPONENT(SkidMarks) {
    t.field("wheel", &SkidMarks::wheel);
    t.field("oilMarks", &SkidMarks::oilMarks).state();
    t.field("slipThreshold", &SkidMarks::slipThreshold);
    t.field("width", &SkidMarks::width).unit("m").range(0, 10);
    t.field("fadeSeconds", &SkidMarks::fadeSeconds).unit("s").range(0, 600);
    t.field("markColor", &SkidMarks::markColor);
    t.field("oilColor", &SkidMarks::oilColor);
}

namespace {
constexpr float kAboveRoad = 0.02f;  // metres: keeps the ribbon from flickering into the road
}

bool SkidMarks::marking() const {
    return marking_;
}

void SkidMarks::start() {
    if (!wheel) wheel = Ref<WheelCollider>(game_object().get_component<WheelCollider>());
    GameObject& mark = engine().create_object("skidMark", &game_object());
    TrailRenderer& t = mark.add_component<TrailRenderer>();
    t.emitting = false;
    t.time = fadeSeconds;
    t.start_width = t.end_width = width;
    t.min_vertex_distance = 0.25f;
    trail_ = Ref<TrailRenderer>(&t);
}

void SkidMarks::update() {
    TrailRenderer* t = trail_.get();
    WheelCollider* w = wheel.get();
    if (!t) return;
    WheelHit hit;
    const bool down = w && w->is_active_and_enabled() && w->get_ground_hit(hit);
    // Slip has a sign, so its size is compared: at a threshold of 0.3, -0.35 marks and 0.3 does
    // not. On oil any turning wheel marks, however little it slips.
    const bool sliding =
        down && (std::abs(hit.forward_slip) > slipThreshold ||
                 std::abs(hit.sideways_slip) > slipThreshold || (oilMarks && w->rpm() != 0));
    if (sliding) {
        t->transform().set_position(hit.point + hit.normal * kAboveRoad);
        // A fresh mark starts where the tyre is, not where the last one ended.
        if (!marking_) t->clear();
    }
    // Stored after the clear above, which needs the previous update's value.
    marking_ = sliding;
    t->emitting = sliding;
    const Color c = oilMarks ? oilColor : markColor;
    t->start_color = c;
    t->end_color = {c.r, c.g, c.b, 0};
}

}  // namespace vw
