#pragma once
// The price label of a locked mode: asks first (UnlockQuestion), then pays its price in
// coins and unlocks the mode. The unlock itself (LevelHandler.Purchase) takes no coins, so
// the price is taken here.
#include <string>

#include "platform/core/component.hpp"

namespace vw {

class LevelHandler;
class UnlockQuestion;

class ModeUnlock : public Component {
  public:
    Ref<LevelHandler> levels;
    int modeIndex = 0;
    int price = 0;
    std::string modeName;          // as the question names it
    Ref<UnlockQuestion> question;  // unset: Ask buys at once

    // The price label: the question, or with no question set, Buy.
    void Ask();
    // Unlocks the mode when the balance covers the price; a short balance changes nothing.
    void Buy();
};

}  // namespace vw
