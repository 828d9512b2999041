#pragma once
// The arena's prize box. The win sequence engages its platform's animation; when the
// player collects it, the box shows the run's total on the win label (the run controller
// draws the prize). The box's object carries the tag "MagicBox" and a trigger.
#include "platform/core/component.hpp"

namespace vw {

class MagicBox : public Component {
  public:
    Ref<GameObject> platform;  // its animator has the bool "PlatformEngaged"

    void AnimateBox();
    void DisplayScore(int score);
};

}  // namespace vw
