#pragma once
// The in-game interface's controller: the one record where every part of a run finds the
// display it writes (battery bar, points, end-of-run panels, pick-up sounds, the arena's
// board, the loading cover and the on-screen drive buttons). It lives on the in-game
// interface, which survives every scene load.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Animator;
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

    void awake() override;
};

}  // namespace vw
