#pragma once
// The horn button of the in-game interface: sounds the player's vehicle's horn, finding the
// vehicle again when the one it knew has gone (a new scene, a new vehicle).
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class ButtonSiren : public Component {
  public:
    Ref<GameObject> playerCar;  // found on first use, then reused while it lives

    void Horn();
};

}  // namespace vw
