#pragma once
// A button that hides itself when pressed (the arena's skip-intro button).
#include "platform/core/component.hpp"

namespace vw {

class ButtonSkip : public Component {
  public:
    void OnClick() { game_object().set_active(false); }
};

}  // namespace vw
