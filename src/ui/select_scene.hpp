#pragma once
// On each mode and map button: pressing it stores the button's scene as the player's choice.
#include <string>

#include "platform/core/component.hpp"

namespace vw {

class SelectScene : public Component {
  public:
    std::string sceneName = "Scene Name";

    void OnClick();
};

}  // namespace vw
