#pragma once
// A button whose click runs named operations given in the scene data:
//   "on_click": [ { "target": {"ref": "Menu"}, "calls": "MenuHandlerMainMenu.StartScene" },
//                 { "target": {"ref": "Menu"}, "calls": "SelectScene.OnClick",
//                   "with_text": "Town_Highway" } ]
// A pointer that goes down over it and comes up over it clicks it. Its picture shows the
// state: tinted by normal_color, pressed_color while held, disabled_color when not
// interactable, and pressed_sprite (when set) while held.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/pointer_handler.hpp"

namespace vw {

class Image;

struct ButtonBinding {
    Ref<GameObject> target;
    std::string calls;  // "Type.Operation"
    // The bound argument, used when the operation takes one: a number, a text or an object.
    float with_number = 0;
    std::string with_text;
    Ref<GameObject> with_object;
};

class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    std::vector<ButtonBinding> on_click;
    Ref<Image> target_image;  // the picture that shows the state; unset: the Image on this object
    Color normal_color{1, 1, 1, 1};
    Color pressed_color{0.78f, 0.78f, 0.78f, 1};
    Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
    Asset pressed_sprite;

    // Whether a player could press it now: active, enabled and interactable.
    bool clickable() const { return interactable && is_active_and_enabled(); }
    // Runs every binding; false (logged) when a binding names nothing that exists.
    bool click();
    // Held down by a pointer that is over it now.
    bool pressed() const { return presses_ > 0 && over_; }
    Color state_color() const;

    void awake() override;
    void on_disable() override;
    void on_pointer_down(const PointerEvent&) override;
    void on_pointer_up(const PointerEvent&) override;
    void on_pointer_click(const PointerEvent&) override;
    void on_pointer_over(bool over) override { over_ = over; }

  private:
    int presses_ = 0;
    bool over_ = false;
};

}  // namespace vw
