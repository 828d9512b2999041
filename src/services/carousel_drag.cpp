/*
 * Turns the movement of one pointer into the x of the carousel's strip. The press stores the
 * pointer's id and both starting positions, update places the strip from them each frame, and
 * release or disabling hands over to EndDrag. pointer_ is -1 while no drag runs.
 */
#include "services/carousel_drag.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_layout.hpp"
#include "services/scrol_rect_snap_loop.hpp"

namespace vw {

VW_COMPONENT(CarouselDrag) {
    t.field("carousel", &CarouselDrag::carousel);
}

void CarouselDrag::on_pointer_down(const PointerEvent& e) {
    ScrolRectSnapLoop* c = carousel.get();
    // A second finger is ignored during a drag, so the stored start stays that of the first.
    if (!c || !c->Panel || pointer_ >= 0) return;
    pointer_ = e.pointer;
    start_pointer_x_ = e.position.x;
    start_strip_x_ = c->Panel->transform().local_position().x;
    c->BeginDrag();
}

void CarouselDrag::update() {
    ScrolRectSnapLoop* c = carousel.get();
    if (pointer_ < 0 || !c || !c->Panel) return;
    for (const Input::Pointer& p : engine().input().pointers()) {
        if (p.id != pointer_) continue;
        // Window pixels to canvas units.
        const Canvas* canvas = game_object().get_component_in_parent<Canvas>();
        const float scale = canvas && canvas->scale() > 0 ? canvas->scale() : 1;
        Transform& strip = c->Panel->transform();
        Vec3 at = strip.local_position();
        // Measured from the start, not the last frame, so rounding does not add up: at scale 2,
        // 100 pixels move the strip 50 units.
        at.x = start_strip_x_ + (p.position.x - start_pointer_x_) / scale;
        strip.set_local_position(at);
    }
}

void CarouselDrag::on_pointer_up(const PointerEvent& e) {
    if (e.pointer != pointer_) return;
    pointer_ = -1;
    if (ScrolRectSnapLoop* c = carousel.get()) c->EndDrag();
}

void CarouselDrag::on_disable() {
    if (pointer_ < 0) return;
    pointer_ = -1;
    if (ScrolRectSnapLoop* c = carousel.get()) c->EndDrag();
}

}  // namespace vw
