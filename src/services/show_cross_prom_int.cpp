/*
 * Keeps a single promotion holder alive across scene loads and holds game time while its panel is
 * open. awake claims the singleton slot, records the screen size and schedules showad, which opens
 * the panel. From then on update matches cover_ to the panel's state.
 */
#include "services/show_cross_prom_int.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_system.hpp"

namespace vw {

VW_COMPONENT(ShowCrossPromInt) {
    using S = ShowCrossPromInt;
    t.field("_canasScale", &S::_canasScale);
    t.field("_cScale", &S::_cScale).state();
    t.field("FullSizeAd", &S::FullSizeAd);
    t.op("ShowCrossPromInterstitial", &S::ShowCrossPromInterstitial);
    t.op("showad", &S::showad);
}

ShowCrossPromInt* ShowCrossPromInt::Instance(Engine& engine) {
    return SceneSingleton<ShowCrossPromInt>::get(engine);
}

void ShowCrossPromInt::awake() {
    Engine& e = engine();
    ShowCrossPromInt* live = SceneSingleton<ShowCrossPromInt>::remembered(e);
    // A later copy leaves before it takes the slot or schedules showad, so the kept holder and its
    // timing are undisturbed.
    if (live && live != this) {
        e.log().info(
            cat(game_object().path(), ": the promotion holder is already kept; removing this one"));
        e.destroy(game_object());
        return;
    }
    SceneSingleton<ShowCrossPromInt>::set(e, this);
    e.dont_destroy_on_load(game_object());
    if (UiSystem* ui = e.system<UiSystem>())
        _cScale = {float(ui->screen_width()), float(ui->screen_height())};
    // Without a UI system _cScale stays zero, and the canvas keeps its own resolution.
    if (Canvas* c = _canasScale.get(); c && _cScale.x > 0 && _cScale.y > 0)
        c->reference_resolution = _cScale;
    ShowCrossPromInterstitial();
}

void ShowCrossPromInt::ShowCrossPromInterstitial() {
    invoke("showad", 2.0f);
}

void ShowCrossPromInt::showad() {
    if (GameObject* ad = FullSizeAd.get()) {
        ad->set_active(true);
        // At once, not at the next frame step: the frame's physics steps run before it.
        cover_.set(engine().time(), true);
    }
}

void ShowCrossPromInt::update() {
    // The panel closes itself (its close button): time comes back the frame it has gone.
    const GameObject* ad = FullSizeAd.get();
    // A panel that is gone counts as closed, as does one hidden through an inactive parent.
    cover_.set(engine().time(), ad && ad->active_in_hierarchy());
}

void ShowCrossPromInt::on_destroy() {
    // Lets go of time if the holder is destroyed with its panel open, when no further update would
    // do so.
    cover_.set(engine().time(), false);
}

}  // namespace vw
