#include "ui/back_key.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/services/service_screen.hpp"
#include "platform/ui/ui_system.hpp"
#include "services/promo_panel.hpp"

namespace vw {

namespace {
// What covers the middle of the screen, as a press there would find it.
GameObject* on_top(Engine& engine) {
    const UiSystem* ui = engine.system<UiSystem>();
    if (!ui) return nullptr;
    return ui->top_at(
        {static_cast<float>(ui->screen_width()) / 2, static_cast<float>(ui->screen_height()) / 2});
}
}  // namespace

bool back_key_for_menus(Engine& engine) {
    if (!engine.input().get_key_down("Escape")) return false;
    // Walked up from what covers the screen's middle: a banner at the edge covers nothing.
    GameObject* top = on_top(engine);
    for (Transform* t = top ? &top->transform() : nullptr; t; t = t->parent()) {
        GameObject& o = t->game_object();
        if (o.get_component<ServiceScreen>()) return false;
        if (PromoPanel* promotion = o.get_component<PromoPanel>();
            promotion && promotion->panel.get() == &o) {
            promotion->Close();
            return false;
        }
    }
    return true;
}

}  // namespace vw
