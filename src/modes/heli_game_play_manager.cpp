#include "modes/heli_game_play_manager.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw {

VW_COMPONENT(HeliGamePlayManager) {
    using M = HeliGamePlayManager;
    t.field("GamePanel", &M::GamePanel);
    t.field("GameOverPanel", &M::GameOverPanel);
    t.field("OptionPanel", &M::OptionPanel);
    t.field("coinsLabel", &M::coinsLabel);
    t.field("EnergySlider", &M::EnergySlider);
    t.op("PanelSwitch", &M::PanelSwitch);
}

HeliGamePlayManager* HeliGamePlayManager::Instance(Engine& engine) {
    // Set on the first frame only: before it there is no manager to find.
    return SceneSingleton<HeliGamePlayManager>::remembered(engine);
}

void HeliGamePlayManager::start() {
    SceneSingleton<HeliGamePlayManager>::set(engine(), this);
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    if (!ui) return;
    if (!GamePanel) GamePanel = ui->gameplayCanvas;
    if (!GameOverPanel) GameOverPanel = ui->gameoverCanvas;
    if (!OptionPanel) OptionPanel = ui->optionsMenu;
    if (!coinsLabel) coinsLabel = ui->totalPointsLabel;
    if (!EnergySlider) EnergySlider = ui->totalEnergyBar;
}

void HeliGamePlayManager::PanelSwitch(std::string_view panel) {
    // The game panel is the only one the mode names; what switching it should show is not
    // decided, so nothing is shown or hidden.
    if (panel == "GamePanel") return;
}

}  // namespace vw
