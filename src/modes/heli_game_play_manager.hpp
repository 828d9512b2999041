#pragma once
// The helicopter scene's holder of the mode's panels, reached through Instance. It switches
// nothing: the in-game display, fed by the run controller, shows the coins and the battery.
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace vw {

class Slider;
class Text;

class HeliGamePlayManager : public Component {
  public:
    // The live manager; null until a manager's first frame, and never cleared.
    static HeliGamePlayManager* Instance(Engine& engine);

    // Panels left unset in the scene are taken from the in-game display on the first frame,
    // so that they are the interface that survives scene loads, not a copy that removed
    // itself.
    Ref<GameObject> GamePanel;
    Ref<GameObject> GameOverPanel;
    Ref<GameObject> OptionPanel;
    Ref<Text> coinsLabel;
    Ref<Slider> EnergySlider;

    // Only "GamePanel" is told apart, and no panel changes for it or for any other name.
    void PanelSwitch(std::string_view panel);

    void start() override;
};

}  // namespace vw
