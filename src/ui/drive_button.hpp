#pragma once
// An on-screen drive button (gas, brake, steer left/right, boost). Holding it moves `input`
// towards 1, releasing towards 0, by `sensitivity` per second; vehicles read `input` only.
// A finger or the mouse held down on it presses it until that pointer comes up, wherever it
// is by then, so sliding off the pedal does not drop the throttle; two fingers on it hold it
// until both are gone. OnPress and OnRelease press it from scripts and other buttons.
#include "platform/core/component.hpp"
#include "platform/ui/pointer_handler.hpp"

namespace vw {

class DriveButton : public Component, public PointerHandler {
  public:
    float input = 0;        // 0..1
    float sensitivity = 3;  // per second
    bool pressing = false;

    void OnPress() { pressing = true; }
    void OnRelease() {
        pressing = false;
        pointers_ = 0;
    }
    void update() override;

    void on_pointer_down(const PointerEvent&) override;
    void on_pointer_up(const PointerEvent&) override;

  private:
    int pointers_ = 0;  // pointers holding it now
};

}  // namespace vw
