#pragma once
// One per scene entered through the loading cover (the main menu and every play scene): on
// the scene's first frame it opens the cover and, once the frame is over, switches the
// in-game interface to this scene's layout.
#include <string>

#include "platform/core/component.hpp"

namespace vw {

class GamePlayScene : public Component {
  public:
    std::string Mode;  // "Menu", "Highway", "FreeRide", "Arena" or "Heli"

    void start() override;

  private:
    Sequence SceneStart();
};

}  // namespace vw
