/*
 * Ramps the pedal value from the pressed state, which pointers and scripts both set. At
 * sensitivity 3 a 0.02 s frame moves input by 0.06.
 */
#include "ui/drive_button.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(DriveButton) {
    t.field("input", &DriveButton::input).state();
    t.field("sensitivity", &DriveButton::sensitivity);
    t.field("pressing", &DriveButton::pressing).state();
    t.op("OnPress", &DriveButton::OnPress);
    t.op("OnRelease", &DriveButton::OnRelease);
}

void DriveButton::update() {
    float step = sensitivity * engine().time().delta_time();
    input = clamp01(pressing ? input + step : input - step);
}

void DriveButton::on_pointer_down(const PointerEvent&) {
    ++pointers_;
    pressing = true;
}

void DriveButton::on_pointer_up(const PointerEvent&) {
    // OnRelease() may already have zeroed the count; a pointer coming up after that must neither
    // take it below 0 nor end a press made by OnPress().
    if (pointers_ > 0 && --pointers_ == 0) pressing = false;
}

}  // namespace vw
