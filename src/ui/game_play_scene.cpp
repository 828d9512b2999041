#include "ui/game_play_scene.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "ui/gui_controller.hpp"
#include "ui/scene_flow.hpp"

namespace vw {

VW_COMPONENT(GamePlayScene) {
    t.field("Mode", &GamePlayScene::Mode);
}

void GamePlayScene::start() {
    start_sequence("SceneStart", SceneStart());
}

Sequence GamePlayScene::SceneStart() {
    set_loading_cover(engine(), false);
    // The scene's spawner sets up the run at the end of this frame as well; the layout
    // follows once everything of the first frame has run.
    co_await end_of_frame();
    if (GUI_Controller* gui = GUI_Controller::Instance(engine())) gui->SwitchGUI(Mode);
}

}  // namespace vw
