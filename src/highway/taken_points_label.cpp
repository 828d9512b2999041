/*
 * Moves and fades a label by its age since it was last started. update() works out height and
 * opacity from that age instead of adding to them per frame, so the frame rate does not change the
 * path. on_enable() and start() both reset the birth time and base height.
 */
#include "highway/taken_points_label.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/rect_layout.hpp"

namespace vw {

VW_COMPONENT(TakenPointsLabel) {
    t.field("lifetime", &TakenPointsLabel::lifetime).unit("s").range(0, 60);
    t.field("riseSpeed", &TakenPointsLabel::riseSpeed);
    t.field("fadeStart", &TakenPointsLabel::fadeStart).unit("s").range(0, 60);
}

void TakenPointsLabel::on_enable() {
    born_us_ = engine().time().time_us();
    start_y_ = transform().local_position().y;
}

// Again once placed: a new label is enabled before its spawner moves it onto the display.
void TakenPointsLabel::start() {
    born_us_ = engine().time().time_us();
    start_y_ = transform().local_position().y;
}

void TakenPointsLabel::update() {
    const float age = float(engine().time().time_us() - born_us_) * 1e-6f;
    if (age >= lifetime) {
        game_object().set_active(false);
        return;
    }
    Vec3 p = transform().local_position();
    p.y = start_y_ + riseSpeed * age;
    transform().set_local_position(p);
    if (RectLayout* rect = game_object().get_component<RectLayout>()) {
        // With lifetime 1 and fadeStart 0.5, age 0.75 gives alpha 0.5. With fadeStart 1 the age is
        // still below fade_from here, so the division by zero is not reached.
        const float fade_from = lifetime * fadeStart;
        rect->alpha =
            age <= fade_from ? 1 : 1 - clamp01((age - fade_from) / (lifetime - fade_from));
    }
}

}  // namespace vw
