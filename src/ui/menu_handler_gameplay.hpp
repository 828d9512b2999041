#pragma once
// The in-game interface's controller: the one record where every part of a run finds the
// display it writes (battery bar, points, end-of-run panels, pick-up sounds, the arena's
// board, the loading cover and the on-screen drive buttons). It lives on the in-game
// interface, which survives every scene load. Its operations pause and resume a run, toggle
// the sound, put the vehicle back at its spawn point, restart the scene or leave for the
// main menu behind the loading cover, open the leaderboard and skip the arena's intro.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Animator;
class AudioSource;
class DriveButton;
class Image;
class Slider;
class Text;

class MenuHandlerGameplay : public Component {
  public:
    static MenuHandlerGameplay* Instance(Engine& engine);

    Ref<Slider> totalEnergyBar;  // battery level, 0..1
    Ref<Text> totalPointsLabel;
    Ref<Text> highScorelabel;
    Ref<Text> yourscoretext;
    Ref<Image> BestScoreImg;
    Ref<Animator> overSpeedBar;  // bool "BarEnabled"; its text sits below it
    Ref<GameObject> Enery_Bar;
    Ref<GameObject> Coins_Bar;
    Ref<GameObject> gameplayCanvas;
    Ref<GameObject> gameoverCanvas;
    Ref<GameObject> SkipIntroCanvas;  // may be unset
    Ref<GameObject> Other_Control;
    Ref<GameObject> Vehicle_List_Arena;
    Ref<Animator> LoadingTransition;  // bool "transition": true covers, false reveals
    Asset batterySFX;
    Asset coinsSFX;
    Asset lowBatterySFX;
    Ref<GameObject> optionsMenu;
    Ref<Image> soundSprite;
    Asset soundsONSprite;
    Asset soundsOFFSprite;
    bool optionsMenuOn = false;
    bool soundsOn = false;
    Ref<GameObject> winLabel;    // may be unset
    Ref<GameObject> looseLabel;  // may be unset
    std::vector<Ref<Text>> AIBoardLabels;
    Ref<DriveButton> gasPedalUI;
    Ref<DriveButton> brakePedalUI;
    Ref<DriveButton> leftArrowUI;
    Ref<DriveButton> rightArrowUI;
    Ref<DriveButton> boostUI;  // may be unset
    // Shown by the run, all optional: the speed readout (speed units), the line over the end
    // panel that says why the run ended, and the pause panel's reset button (shown in the
    // modes where a vehicle can get stuck off its way: free ride and arena).
    Ref<Text> speedLabel;
    Ref<Text> gameOverReason;
    Ref<GameObject> ResetCarBtn;

    // ---- the in-game menu (bound to the interface's buttons)
    void OptionsMenu();  // pause, or resume when paused
    // Hides the options panel, then shows `activeMenu` when one is given.
    void EnableMenu(GameObject* activeMenu);
    void EnableSound();
    void ResetCar();
    void RestartScene();
    void MainMenu();
    void ShowLeaderBoardUI();
    void ArenaSkipIntro();
    // Hides the run's panels before the next scene arrives.
    void PanelActivation();
    // Leave the run for the main menu / load the scene being played again, each behind the
    // loading cover.
    Sequence LoadingMenu();
    Sequence Restart();

    void awake() override;
    void start() override;
    // The back key (Escape, a gamepad's B) pauses a run and resumes it.
    void update() override;
    // Leaving the game (focus lost, minimised) pauses a run under the pause panel; coming
    // back leaves it paused until the player resumes.
    void on_application_pause(bool paused) override;

  private:
    // A run is being played that a pause can stop: the player's vehicle has a run that has
    // not ended (nor is being left).
    bool run_in_play();
    void show_sound_state(bool on);
    // Credits the run's coins; false when there is no run to leave (no player's vehicle).
    bool credit_run();
    void set_sources_paused(bool paused);
    // The end of both sequences: the load request, then the panels; when the scene cannot
    // be loaded the cover opens again and the run goes on as it was.
    void load_next(const std::string& scene);

    // Sources the pause silenced, so that leaving a paused run can give them back.
    std::vector<Ref<AudioSource>> paused_sources_;
};

}  // namespace vw
