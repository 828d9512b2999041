#pragma once
// The arena's controller, on the scene object named "Arena Handler". The spawner gives it the
// player's vehicle and asks it to spawn the computer-driven cars at shuffled spawn points,
// each chasing a random car. An intro camera shows the arena while everybody stands for the
// countdown (the player may skip it); then the match starts. Each car pushed into a dead zone
// reports "LevelProgress"; when the last one is out, the player's vehicle gets "GameWin".
// Three link buttons open store pages: this game's and two other titles'.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/values.hpp"
#include "ui/menu_targets.hpp"

namespace vw {

class AINameTag;
class Camera;

class ArenaHandler : public Component, public IntroSkip {
  public:
    Ref<GameObject> playerCar;             // set by the spawner
    std::vector<Prefab> aiCar;             // one computer-driven car per template
    std::vector<Ref<GameObject>> aiSpawn;  // spawn points, shuffled; at least as many as aiCar
    Ref<Camera> introCamera;
    Ref<Camera> gameplayCamera;      // on or under the object tagged "MainCamera"
    Ref<GameObject> controllerHUD;   // the in-game display's driving controls
    Ref<GameObject> GamePlayCanvas;  // the in-game display's driving canvas
    int countDownTimer = 5;          // seconds of intro
    std::vector<Ref<GameObject>> allAiCars;
    int diedAICars = 0;
    std::vector<Ref<AINameTag>> nametags;
    // The store link buttons: offered while the intro runs, put away once the match starts
    // so that they never sit over the driving view.
    Ref<GameObject> linkButtons;

    // The store links: its address and the package ids behind the three buttons.
    std::string storeAddress;
    std::string gamePackageId;
    std::string otherTitlePackageId1;
    std::string otherTitlePackageId2;

    void SpawnAI();
    void SkipIntro() override { start_match(); }
    void LevelProgress();
    void RateUs();
    void OtherTitle1();
    void OtherTitle2();

    // The details page of a title, as the link buttons open it.
    std::string details_url(const std::string& package) const;
    // Whether the match has started (after the countdown or a skip).
    bool match_started() const { return match_started_; }
    // The last link opened (headless runs build it but start no browser).
    const std::string& last_link() const { return last_link_; }

    void awake() override;
    void start() override;

  private:
    Sequence CountDown();
    void start_match();
    void find_gameplay_camera();
    void shuffle_spawns();
    void open_details(const std::string& package);

    std::string last_link_;
    bool match_started_ = false;
};

}  // namespace vw
