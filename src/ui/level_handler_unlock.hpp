#pragma once
// The price label of a locked mode: pays its price in coins and unlocks the mode. The
// unlock itself (LevelHandler.Purchase) takes no coins, so the price is taken here.
#include "platform/core/component.hpp"

namespace vw {

class LevelHandler;

class ModeUnlock : public Component {
  public:
    Ref<LevelHandler> levels;
    int modeIndex = 0;
    int price = 0;

    // Unlocks the mode when the balance covers the price; a short balance changes nothing.
    void Buy();
};

}  // namespace vw
