#pragma once
// A label that shows a whole-number total: the game-over panel's and the win label's.
#include "platform/core/component.hpp"

namespace vw {

class Text;

class DisplayTotal : public Component {
  public:
    Ref<Text> label;  // the Text on this object when unset

    void Display(int totalCoins);
};

}  // namespace vw
