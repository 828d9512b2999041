#pragma once
// The question a locked mode's price label asks before any coins go: "unlock it for so
// many coins?" with yes and no, or, when the balance is short, how many coins are missing
// with a way to earn them. One question on the modes panel serves every locked mode.
#include <string>

#include "platform/core/component.hpp"

namespace vw {

class ModeUnlock;
class Text;

class UnlockQuestion : public Component {
  public:
    Ref<Text> message;
    Ref<GameObject> yesButton;       // shown when the balance covers the price
    Ref<GameObject> getCoinsButton;  // shown when it does not

    // Shows the question for `unlock` (called by its price label).
    void Ask(ModeUnlock& unlock, const std::string& mode_name);
    void Yes();
    void No();

  private:
    Ref<ModeUnlock> pending_;
};

}  // namespace vw
