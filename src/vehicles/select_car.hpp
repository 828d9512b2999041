#pragma once
// On the showroom's select button: hands the vehicle on show to the main menu, which
// stores it as the player's choice. A vehicle the player does not own, or that the chosen
// mode does not allow, is refused (its button is hidden then; this holds for a click that
// lands in the same frame as a change of vehicle too).
//
// The garage's START is this button too: it selects the vehicle on show and starts the
// chosen scene with it, and starts nothing when the vehicle cannot be selected.
#include "platform/core/component.hpp"

namespace vw {

class SelectCar : public Component {
  public:
    void SelectedCar();
    void SelectAndStart();

  private:
    bool select();
};

}  // namespace vw
