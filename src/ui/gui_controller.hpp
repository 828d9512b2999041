#pragma once
// Keeps the in-game interface alive across scene loads and lays it out for the mode of the
// scene just entered. Only the first interface counts: one that a later scene brings along
// removes itself as it wakes.
#include <string_view>

#include "platform/core/component.hpp"

namespace vw {

class MenuHandlerGameplay;

class GUI_Controller : public Component {
  public:
    static GUI_Controller* Instance(Engine& engine);

    // The in-game menu whose panels are switched; on this object or below it, since it has
    // to outlive every scene as this controller does.
    Ref<MenuHandlerGameplay> _handler;

    // Shows and hides the run's panels for the mode word `current`; "Menu" and any word it
    // does not know leave every panel as it is.
    void SwitchGUI(std::string_view current);

    void awake() override;
};

}  // namespace vw
