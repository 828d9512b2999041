// The main menu's panels: one shown at a time, the back key retracing the way forward, the
// options and graphics menus, the showroom and the background layer.
#include <string>

#include "platform/core/engine.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile_keys.hpp"
#include "ui/menu_handler_main_menu.hpp"
#include "ui/menu_targets.hpp"

namespace vw {

namespace {
void show(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->set_active(on);
}

bool is_any(const std::string& scene, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (scene == n) return true;
    return false;
}
}  // namespace

bool MenuHandlerMainMenu::shown(const Ref<GameObject>& panel) const {
    const GameObject* p = panel.get();
    return p && p->active_self();
}

void MenuHandlerMainMenu::EnableMenu(GameObject* activeMenu) {
    click();
    for (const Ref<GameObject>* panel :
         {&MainMenuPanel, &optionsMenu, &graphicsMenu, &GameModesPanel, &selectVehicleMenu,
          &FreeRideStagesPanel, &HighwayStagesPanel, &getCoinsMenu})
        show(*panel, false);
    show(socialMenu, false);
    if (activeMenu) activeMenu->set_active(true);
    // Hidden above, so the toggles start closed again.
    optionsMenuOn = graphicsMenuOn = socialMenuOn = false;

    for (const Ref<GameObject>* button : {&playGamesBtn, &LBBtn, &AchvBtn, &BackBtn})
        show(*button, true);
    show(ShopBtn, false);
    const bool main_panel = shown(MainMenuPanel);
    show(PlayBtn, main_panel);
    show(CoinsBar, !main_panel);
    // The garage draws its own bar over the 3D showroom.
    const bool garage = shown(selectVehicleMenu);
    show(Bar, !garage);
    show(Background, !garage);
}

void MenuHandlerMainMenu::Back() {
    // What lies over the panels closes first: the quit question, the social panel, a
    // settings panel, the free-coins panel (whose CLOSE leads to the main panel).
    if (shown(ExitPanel)) {
        show(ExitPanel, false);
    } else if (socialMenuOn && shown(socialMenu)) {
        SocialMenu();
    } else if (optionsMenuOn) {
        OptionsMenu();
    } else if (graphicsMenuOn) {
        GraphicsMenu();
    } else if (shown(getCoinsMenu)) {
        EnableMenu(MainMenuPanel.get());
    } else if (shown(selectVehicleMenu)) {
        const std::string scene = engine().prefs().get_string(profile::SceneIndex);
        GameObject* stage = nullptr;
        if (is_any(scene, {"Arena", "Helicopter"}))
            stage = GameModesPanel.get();
        else if (is_any(scene, {"Town_FreeRide", "Village_FreeRide"}))
            stage = FreeRideStagesPanel.get();
        else if (is_any(scene,
                        {"Town_Highway", "Village_Highway", "Desert_Highway", "Jungle_Highway"}))
            stage = HighwayStagesPanel.get();
        else
            return;  // a choice outside the catalogue: nowhere known to go back to
        EnableMenu(stage);
        ShowroomMenu();
    } else if (shown(HighwayStagesPanel) || shown(FreeRideStagesPanel)) {
        EnableMenu(GameModesPanel.get());
    } else if (shown(GameModesPanel)) {
        EnableMenu(MainMenuPanel.get());
    } else if (shown(MainMenuPanel)) {
        show(ExitPanel, true);
    }
}

void MenuHandlerMainMenu::OptionsMenu() {
    click();
    if (optionsMenuOn) {
        show(optionsMenu, false);
        optionsMenuOn = false;
        return;
    }
    show(optionsMenu, true);
    optionsMenuOn = true;
    show(graphicsMenu, false);
    graphicsMenuOn = false;
}

void MenuHandlerMainMenu::GraphicsMenu() {
    click();
    if (graphicsMenuOn) {
        show(graphicsMenu, false);
        graphicsMenuOn = false;
        return;
    }
    show(graphicsMenu, true);
    graphicsMenuOn = true;
    show(optionsMenu, false);
    optionsMenuOn = false;
}

void MenuHandlerMainMenu::SocialMenu() {
    click();
    socialMenuOn = !socialMenuOn;
    show(socialMenu, socialMenuOn);
}

void MenuHandlerMainMenu::ShowroomMenu() {
    click();
    if (showroomMenuOn) {
        show(showroom, false);
        showroomMenuOn = false;
        return;
    }
    show(showroom, true);
    showroomMenuOn = true;
    // It opens on the vehicle the player would start in this mode, not on the last one
    // looked at.
    if (ShowroomPreview* turntable = engine().find_object_of_type<ShowroomPreview>())
        turntable->ShowChoice();
    else
        engine().log().info("MenuHandlerMainMenu: no showroom in this scene to show a vehicle on");
}

void MenuHandlerMainMenu::EnableBackground() {
    show(backgroundMenu, true);
}
void MenuHandlerMainMenu::DisableBackground() {
    show(backgroundMenu, false);
}

}  // namespace vw
