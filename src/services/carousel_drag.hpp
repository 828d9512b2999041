#pragma once
// Drags the promotion carousel's strip with a finger or the mouse: a press anywhere on the
// carousel starts a drag, the strip follows the pointer, and letting go snaps it to the
// nearest page.
#include "platform/core/component.hpp"
#include "platform/ui/pointer_handler.hpp"

namespace vw {

class ScrolRectSnapLoop;

class CarouselDrag : public Component, public PointerHandler {
  public:
    Ref<ScrolRectSnapLoop> carousel;

    void on_pointer_down(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;
    void update() override;
    void on_disable() override;

  private:
    int pointer_ = -1;
    float start_pointer_x_ = 0, start_strip_x_ = 0;
};

}  // namespace vw
