/*
 * Moves the loading cover and asks the engine for scenes; callers close the cover first, and an
 * accepted load leaves it as it is.
 */
#include "ui/scene_flow.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/animator.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw {

void set_loading_cover(Engine& engine, bool closed) {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine);
    // A missing interface and an unset LoadingTransition both end as null here, so the one check
    // below covers both.
    Animator* cover = ui ? ui->LoadingTransition.get() : nullptr;
    if (!cover) {
        engine.log().error("scene flow: no in-game interface with a LoadingTransition to move");
        return;
    }
    cover->set_bool("transition", closed);
}

bool load_behind_cover(Engine& engine, std::string_view scene) {
    if (engine.load_scene_async(scene)) return true;
    engine.log().error(cat("scene flow: cannot load \"", scene, "\"; opening the cover again"));
    set_loading_cover(engine, false);
    return false;
}

}  // namespace vw
