#pragma once
// A button whose click runs named operations given in the scene data:
//   "on_click": [ { "target": {"ref": "Menu"}, "calls": "MenuHandlerMainMenu.StartScene" },
//                 { "target": {"ref": "Menu"}, "calls": "SelectScene.OnClick",
//                   "with_text": "Town_Highway" } ]
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace vw {

struct ButtonBinding {
    Ref<GameObject> target;
    std::string calls;  // "Type.Operation"
    // The bound argument, used when the operation takes one: a number, a text or an object.
    float with_number = 0;
    std::string with_text;
    Ref<GameObject> with_object;
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonBinding> on_click;

    // Whether a player could press it now: active, enabled and interactable.
    bool clickable() const { return interactable && is_active_and_enabled(); }
    // Runs every binding; false (logged) when a binding names nothing that exists.
    bool click();
};

}  // namespace vw
