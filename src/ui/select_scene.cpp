/*
 * Hands a button press to the main menu, which stores sceneName in the preferences for a later
 * StartScene; no scene is loaded here.
 */
#include "ui/select_scene.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "ui/menu_handler_main_menu.hpp"

namespace vw {

VW_COMPONENT(SelectScene) {
    t.field("sceneName", &SelectScene::sceneName);
    t.op("OnClick", &SelectScene::OnClick);
}

void SelectScene::OnClick() {
    MenuHandlerMainMenu* menu = MenuHandlerMainMenu::Instance(engine());
    // Without a main menu the stored choice stays as it was.
    if (!menu) {
        engine().log().error(
            cat(game_object().path(), "/SelectScene: no main menu to choose \"", sceneName, "\""));
        return;
    }
    menu->SelectScene(sceneName);
}

}  // namespace vw
