/*
 * Passes the showroom's current vehicle index to the main menu once ownership and the mode rules
 * agree. Both operations go through select(), whose result decides whether SelectAndStart goes on
 * to start the scene. No choice is kept here, so each click reads the showroom and the preferences
 * afresh.
 */
#include "vehicles/select_car.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile.hpp"
#include "ui/menu_handler_main_menu.hpp"
#include "vehicles/showroom.hpp"
#include "vehicles/showroom_handler.hpp"

namespace vw {

VW_COMPONENT(SelectCar) {
    t.op("SelectedCar", &SelectCar::SelectedCar);
    t.op("SelectAndStart", &SelectCar::SelectAndStart);
}

void SelectCar::SelectedCar() {
    select();
}

void SelectCar::SelectAndStart() {
    if (!select()) return;
    if (MenuHandlerMainMenu* menu = MenuHandlerMainMenu::Instance(engine())) menu->StartScene();
}

bool SelectCar::select() {
    Engine& e = engine();
    Showroom* room = Showroom::Instance(e);
    MenuHandlerMainMenu* menu = MenuHandlerMainMenu::Instance(e);
    if (!room || !menu) {
        e.log().error(cat(game_object().path(), ": SelectCar: no ",
                          !room ? "Showroom" : "MenuHandlerMainMenu", " in the scene"));
        return false;
    }
    const int index = room->carIndex;
    bool allowed = profile::owns_car(e.prefs(), index);
    // Without a shop, ownership alone decides. The shop's own flag goes in as the starting value,
    // so an empty list keeps the shop's present verdict.
    if (ShowroomHandler* shop = ShowroomHandler::Instance(e))
        allowed = allowed && !shop->forbidden_in_mode(*room, index, shop->forbidden);
    if (!allowed) {
        e.log().info(cat(game_object().path(), ": SelectCar: vehicle ", index,
                         " is not owned or not allowed in this mode; not selected"));
        return false;
    }
    menu->SelectCar(index);
    return true;
}

}  // namespace vw
