#pragma once
// Removes its object one second (of game time) after it starts: for short-lived effects
// copied into a scene.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class SelfDestroy : public Component {
  public:
    void start() override;

  private:
    Sequence destroy_later();
};

}  // namespace vw
