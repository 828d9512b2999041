#pragma once
// A stand-in for the main menu's controller until the full menu comes: it prepares the
// menu's clock and first-launch profile values, stores the player's choice of scene and
// starts that scene behind the in-game interface's loading cover.
//
//   { "type": "Button", "on_click": [ { "target": {"ref": "Menu"},
//       "calls": "MenuSceneLauncher.Launch", "with_text": "TestHighway" } ] }
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class AudioSource;

class MenuSceneLauncher : public Component {
  public:
    std::string selectedLevelName;  // the scene the start sequence loads
    Ref<AudioSource> musicSource;   // plays NextSound on every press; may be unset
    Asset NextSound;

    // Stores `sceneName` as the chosen scene and starts it.
    void Launch(std::string sceneName);
    // Starts the scene chosen last (the profile's SceneIndex), whatever it holds.
    void StartChosen();

    void start() override;

  private:
    Sequence Loading();
    void click();
};

}  // namespace vw
