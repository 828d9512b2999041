#include "ui/gui_controller.hpp"

#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"
#include "platform/core/text.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw {

VW_COMPONENT(GUI_Controller) {
    t.field("_handler", &GUI_Controller::_handler);
    t.op("SwitchGUI", &GUI_Controller::SwitchGUI);
}

namespace {

// One row of the layout table: which panels a mode shows.
struct Layout {
    std::string_view mode;
    bool gameplay, controls, coins, energy, arena_list, skip_intro;
    // The pause panel's vehicle reset: where a vehicle can get stuck off its way. A highway
    // run only goes forward, and a helicopter lands where it likes.
    bool reset_car;
};
constexpr Layout kLayouts[] = {
    {"Highway", true, true, true, true, false, false, false},
    {"FreeRide", true, true, true, true, false, false, true},
    {"Heli", true, false, true, true, false, false, false},
    {"Arena", false, false, false, false, true, true, true},
};

void show(const Ref<GameObject>& panel, bool on) {
    if (GameObject* p = panel.get()) p->set_active(on);
}

}  // namespace

GUI_Controller* GUI_Controller::Instance(Engine& engine) {
    return SceneSingleton<GUI_Controller>::get(engine);
}

void GUI_Controller::awake() {
    Engine& e = engine();
    GUI_Controller* live = SceneSingleton<GUI_Controller>::remembered(e);
    if (live && live != this) {
        // A scene that can also be played on its own brings its own interface; the one
        // already kept wins, with every panel the run has been writing to.
        e.log().info(
            cat(game_object().path(), ": an in-game interface is already kept; removing this one"));
        e.destroy(game_object());
        return;
    }
    SceneSingleton<GUI_Controller>::set(e, this);
    e.dont_destroy_on_load(game_object());
}

void GUI_Controller::SwitchGUI(std::string_view current) {
    const Layout* layout = nullptr;
    for (const Layout& l : kLayouts)
        if (l.mode == current) layout = &l;
    if (!layout) return;
    MenuHandlerGameplay* ui = _handler.get();
    if (!ui) {
        engine().log().error(cat(game_object().path(), "/GUI_Controller._handler is not set"));
        return;
    }
    show(ui->gameplayCanvas, layout->gameplay);
    show(ui->Other_Control, layout->controls);
    show(ui->Coins_Bar, layout->coins);
    show(ui->Enery_Bar, layout->energy);
    show(ui->Vehicle_List_Arena, layout->arena_list);
    show(ui->SkipIntroCanvas, layout->skip_intro);
    show(ui->ResetCarBtn, layout->reset_car);
}

}  // namespace vw
