/*
 * Acts on other objects and keeps no state of its own: AnimateBox sets a flag on the platform's
 * animator, and DisplayScore swaps the labels of the gameplay menu. Each step is skipped when its
 * target is absent.
 */
#include "highway/magic_box.hpp"

#include "highway/display_total.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/animator.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw {

VW_COMPONENT(MagicBox) {
    t.field("platform", &MagicBox::platform);
    t.op("AnimateBox", &MagicBox::AnimateBox);
    t.op("DisplayScore", &MagicBox::DisplayScore);
}

void MagicBox::AnimateBox() {
    if (!platform) return;
    if (Animator* animator = platform->get_component<Animator>())
        animator->set_bool("PlatformEngaged", true);
}

void MagicBox::DisplayScore(int score) {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    if (!ui) return;
    // Hidden before the win label is looked up, so it goes even if there is no win label to
    // replace it.
    if (ui->looseLabel) ui->looseLabel->set_active(false);
    GameObject* win = ui->winLabel.get();
    if (!win) return;
    win->set_active(true);
    if (DisplayTotal* total = win->get_component_in_children<DisplayTotal>()) total->Display(score);
}

}  // namespace vw
