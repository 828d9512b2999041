#include "ui/loading.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "ui/scene_flow.hpp"

namespace vw {

VW_COMPONENT(Loading) {}

void Loading::start() {
    engine().time().set_time_scale(1);
    // Nothing waits for the menu: it replaces this scene at the end of the frame.
    engine().load_scene_async(kMainMenuScene);
}

}  // namespace vw
