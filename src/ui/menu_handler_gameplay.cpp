/*
 * Binds the in-game menu to its data and checks the result. Fields and operations are registered
 * by name, so the data can fill the references and buttons can reach the operations. When the
 * object wakes, awake logs an error for each required reference that is still empty. It only
 * reports: the component stays active, so methods that use a reference still have to cope with an
 * empty one.
 */
#include "ui/menu_handler_gameplay.hpp"

#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "ui/drive_button.hpp"

namespace vw {

VW_COMPONENT(MenuHandlerGameplay) {
    using M = MenuHandlerGameplay;
    t.field("totalEnergyBar", &M::totalEnergyBar);
    t.field("totalPointsLabel", &M::totalPointsLabel);
    t.field("highScorelabel", &M::highScorelabel);
    t.field("yourscoretext", &M::yourscoretext);
    t.field("BestScoreImg", &M::BestScoreImg);
    t.field("overSpeedBar", &M::overSpeedBar);
    t.field("Enery_Bar", &M::Enery_Bar);
    t.field("Coins_Bar", &M::Coins_Bar);
    t.field("gameplayCanvas", &M::gameplayCanvas);
    t.field("gameoverCanvas", &M::gameoverCanvas);
    t.field("SkipIntroCanvas", &M::SkipIntroCanvas);
    t.field("Other_Control", &M::Other_Control);
    t.field("Vehicle_List_Arena", &M::Vehicle_List_Arena);
    t.field("LoadingTransition", &M::LoadingTransition);
    t.field("batterySFX", &M::batterySFX);
    t.field("coinsSFX", &M::coinsSFX);
    t.field("lowBatterySFX", &M::lowBatterySFX);
    t.field("optionsMenu", &M::optionsMenu);
    t.field("soundSprite", &M::soundSprite);
    t.field("soundsONSprite", &M::soundsONSprite);
    t.field("soundsOFFSprite", &M::soundsOFFSprite);
    // Marked as state, unlike the references around it: OptionsMenu flips this flag during play
    // and PanelActivation clears it when a paused run is left.
    t.field("optionsMenuOn", &M::optionsMenuOn).state();
    t.field("soundsOn", &M::soundsOn).state();
    t.field("winLabel", &M::winLabel);
    t.field("looseLabel", &M::looseLabel);
    t.field("AIBoardLabels", &M::AIBoardLabels);
    t.field("gasPedalUI", &M::gasPedalUI);
    t.field("brakePedalUI", &M::brakePedalUI);
    t.field("leftArrowUI", &M::leftArrowUI);
    t.field("rightArrowUI", &M::rightArrowUI);
    t.field("boostUI", &M::boostUI);
    t.field("speedLabel", &M::speedLabel);
    t.field("gameOverReason", &M::gameOverReason);
    t.field("ResetCarBtn", &M::ResetCarBtn);
    // The sequences LoadingMenu and Restart are not registered. MainMenu and RestartScene start
    // them after restarting the clock and crediting the run, steps that a direct call would skip.
    t.op("OptionsMenu", &M::OptionsMenu);
    t.op("EnableMenu", &M::EnableMenu);
    t.op("EnableSound", &M::EnableSound);
    t.op("ResetCar", &M::ResetCar);
    t.op("RestartScene", &M::RestartScene);
    t.op("MainMenu", &M::MainMenu);
    t.op("ShowLeaderBoardUI", &M::ShowLeaderBoardUI);
    t.op("ArenaSkipIntro", &M::ArenaSkipIntro);
    t.op("PanelActivation", &M::PanelActivation);
}

MenuHandlerGameplay* MenuHandlerGameplay::Instance(Engine& engine) {
    return SceneSingleton<MenuHandlerGameplay>::get(engine);
}

void MenuHandlerGameplay::awake() {
    // Every display field but the four optional ones must be set in the data; say which
    // is missing rather than failing later inside a run.
    struct Required {
        // Printed as it stands in the error, so it has to match the registered field name for the
        // message to lead to the right entry.
        const char* name;
        bool set;
    };
    // The flags are taken once, as awake runs; a reference filled later is still reported. Sounds,
    // sprites and AIBoardLabels are not in the table, so an empty one passes without a message.
    const Required required[] = {
        {"totalEnergyBar", bool(totalEnergyBar)},
        {"totalPointsLabel", bool(totalPointsLabel)},
        {"highScorelabel", bool(highScorelabel)},
        {"yourscoretext", bool(yourscoretext)},
        {"BestScoreImg", bool(BestScoreImg)},
        {"overSpeedBar", bool(overSpeedBar)},
        {"Enery_Bar", bool(Enery_Bar)},
        {"Coins_Bar", bool(Coins_Bar)},
        {"gameplayCanvas", bool(gameplayCanvas)},
        {"gameoverCanvas", bool(gameoverCanvas)},
        {"Other_Control", bool(Other_Control)},
        {"Vehicle_List_Arena", bool(Vehicle_List_Arena)},
        {"LoadingTransition", bool(LoadingTransition)},
        {"optionsMenu", bool(optionsMenu)},
        {"soundSprite", bool(soundSprite)},
        {"gasPedalUI", bool(gasPedalUI)},
        {"brakePedalUI", bool(brakePedalUI)},
        {"leftArrowUI", bool(leftArrowUI)},
        {"rightArrowUI", bool(rightArrowUI)},
    };
    // There is no early exit, so a single start lists all the gaps. With gasPedalUI unset, the
    // message is the object's path followed by "/MenuHandlerGameplay.gasPedalUI is not set".
    for (const Required& r : required)
        if (!r.set)
            engine().log().error(
                cat(game_object().path(), "/MenuHandlerGameplay.", r.name, " is not set"));
}

}  // namespace vw
