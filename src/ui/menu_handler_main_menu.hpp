#pragma once
// The main menu's controller. It shows one panel at a time and walks back through them on
// the back button and the device's back key, keeps the coin balance and the best highway
// scores on screen, toggles the sound (the same PlayerVolume the in-game menu toggles),
// opens and closes the 3D showroom, stores the player's choice of scene and vehicle and
// starts the chosen scene behind the in-game interface's loading cover. Its operations are
// bound to the buttons of the "MainMenu" scene.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class AudioSource;
class Image;
class Text;

class MenuHandlerMainMenu : public Component {
  public:
    std::string selectedLevelName;  // the scene the start sequence loads

    // The live main-menu controller (none outside the main menu).
    static MenuHandlerMainMenu* Instance(Engine& engine);

    Ref<Text> coinsLabel;       // the menu bar's balance
    Ref<Text> CoinsLabeGarage;  // the vehicle menu's balance
    Ref<Text> TownHiscoe;
    Ref<Text> VillageHiscore;
    Ref<Text> DesertHiscore;
    Ref<Text> JungleHiscore;
    Ref<GameObject> backgroundMenu;

    // ---- panels: EnableMenu leaves exactly one of the first eight shown
    Ref<GameObject> MainMenuPanel;
    Ref<GameObject> optionsMenu;
    Ref<GameObject> graphicsMenu;
    Ref<GameObject> GameModesPanel;
    Ref<GameObject> selectVehicleMenu;  // the garage, shown together with the showroom
    Ref<GameObject> showroom;           // the 3D turntable; only ShowroomMenu moves it
    Ref<GameObject> FreeRideStagesPanel;
    Ref<GameObject> HighwayStagesPanel;
    Ref<GameObject> getCoinsMenu;
    Ref<GameObject> Bar;
    Ref<GameObject> ExitPanel;   // the quit confirmation; its own button hides it
    Ref<GameObject> socialMenu;  // login, friends and share, over the menu

    // ---- buttons
    Ref<GameObject> playGamesBtn;
    Ref<GameObject> LBBtn;
    Ref<GameObject> AchvBtn;
    Ref<GameObject> ShopBtn;
    Ref<GameObject> BackBtn;
    Ref<GameObject> PlayBtn;
    Ref<GameObject> CoinsBar;
    Ref<GameObject> Background;

    bool optionsMenuOn = false;
    bool graphicsMenuOn = false;
    bool showroomMenuOn = false;
    bool soundsOn = false;
    bool socialMenuOn = false;

    Ref<Image> soundSprite;
    Asset soundsONSprite;
    Asset soundsOFFSprite;

    Ref<AudioSource> musicSource;  // plays NextSound on every menu action
    Asset NextSound;

    // The stored balance (PlayerCoins).
    int playerCoins() const;

    // ---- operations bound to the scene's buttons
    // Shows `activeMenu` alone among the eight panels and sets the bar's buttons to match.
    void EnableMenu(GameObject* activeMenu);
    void Back();
    void OptionsMenu();
    void GraphicsMenu();
    // The sign-in button: opens or closes the social panel.
    void SocialMenu();
    // The game services' screens, over the menu.
    void ShowLeaderBoardUI();
    void ShowAchievementsUI();
    void EnableSound();
    void EnableBackground();
    void DisableBackground();
    // Opens the showroom (spawning its preview vehicle) or closes it.
    void ShowroomMenu();
    void SelectCar(int carIndex);
    void SelectScene(std::string selectedLevelIndex);
    void StartScene();
    void WatchAd();
    void EarnVirtualItem(bool successful);
    void LowGraphics();
    void MedGraphics();
    void HighGraphics();
    void Exit();
    void HighWaysHiscore();
    void DisplayingGUI();

    // The scene-start sequence: cover, wait, load `selectedLevelName`.
    Sequence Loading();

    void start() override;
    void update() override;

  private:
    void click();
    void show_sound_state(bool on);
    bool shown(const Ref<GameObject>& panel) const;
};

}  // namespace vw
