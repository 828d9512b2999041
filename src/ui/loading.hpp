#pragma once
// The start-up scene's one job: once the in-game interface next to it is up, hand over to
// the main menu.
#include "platform/core/component.hpp"

namespace vw {

class Loading : public Component {
  public:
    void start() override;
};

}  // namespace vw
