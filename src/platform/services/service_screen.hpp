#pragma once
// The root of a screen the built-in services draw over the game (an ad, the login dialog,
// the share dialog, the leaderboard). Its buttons call these operations, and the service
// that opened the screen hears which one the player pressed.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.hpp"

namespace vw {

class ServiceScreen : public Component {
  public:
    // Set by the service that owns the screen; not scene data.
    std::function<void(std::string_view action)> on_action;

    void Close() { act("close"); }
    void Accept() { act("accept"); }
    void Cancel() { act("cancel"); }
    void Click() { act("click"); }

    // Puts `text` into the Text at `path` below this object; false when there is none.
    bool set_text(std::string_view path, const std::string& text);
    // Shows or hides the object at `path` below this object.
    void set_child_active(std::string_view path, bool active);

  private:
    void act(std::string_view action) {
        if (on_action) on_action(action);
    }
};

}  // namespace vw
