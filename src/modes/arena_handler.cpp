// The arena's set-up: the cameras, the computer-driven cars and their first targets, and the
// count of cars that are out.
#include "modes/arena_handler.hpp"

#include <cstddef>
#include <utility>

#include "modes/ai_car_controller.hpp"
#include "modes/ai_name_tag.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/chase_camera.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/text.hpp"
#include "state/profile_keys.hpp"
#include "ui/gui_controller.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw {

VW_COMPONENT(ArenaHandler) {
    using A = ArenaHandler;
    t.field("playerCar", &A::playerCar).state();
    t.field("aiCar", &A::aiCar);
    t.field("aiSpawn", &A::aiSpawn);
    t.field("introCamera", &A::introCamera);
    t.field("gameplayCamera", &A::gameplayCamera).state();
    t.field("controllerHUD", &A::controllerHUD).state();
    t.field("GamePlayCanvas", &A::GamePlayCanvas).state();
    t.field("countDownTimer", &A::countDownTimer).unit("s");
    t.field("allAiCars", &A::allAiCars).state();
    t.field("diedAICars", &A::diedAICars).state();
    t.field("nametags", &A::nametags).state();
    t.field("linkButtons", &A::linkButtons);
    t.field("storeAddress", &A::storeAddress);
    t.field("gamePackageId", &A::gamePackageId);
    t.field("otherTitlePackageId1", &A::otherTitlePackageId1);
    t.field("otherTitlePackageId2", &A::otherTitlePackageId2);
    t.op("SpawnAI", &A::SpawnAI);
    t.op("SkipIntro", &A::SkipIntro);
    t.op("LevelProgress", &A::LevelProgress);
    t.op("RateUs", &A::RateUs);
    t.op("OtherTitle1", &A::OtherTitle1);
    t.op("OtherTitle2", &A::OtherTitle2);
}

namespace {
// Null when no object has the tag or the tagged object itself has no ChaseCamera; its children are
// not searched.
ChaseCamera* chase_camera(Engine& e) {
    GameObject* rig = e.find_with_tag("MainCamera");
    return rig ? rig->get_component<ChaseCamera>() : nullptr;
}
}  // namespace

// Stores the view used for driving and switches its object off, so that the intro camera has the
// screen until start_match() switches it back on. Finding nothing leaves gameplayCamera as it was,
// which lets start() try again after awake().
void ArenaHandler::find_gameplay_camera() {
    GameObject* rig = engine().find_with_tag("MainCamera");
    Camera* cam = rig ? rig->get_component_in_children<Camera>() : nullptr;
    if (!cam) return;
    gameplayCamera = Ref<Camera>(cam);
    // The rig stays active, so the chase camera and the tag lookup keep working.
    cam->game_object().set_active(false);
}

void ArenaHandler::awake() {
    find_gameplay_camera();
}

void ArenaHandler::start() {
    Engine& e = engine();
    if (!gameplayCamera) find_gameplay_camera();
    if (!gameplayCamera)
        e.log().error(cat(game_object().path(),
                          ": ArenaHandler: no camera on or under the object tagged MainCamera"));
    if (GUI_Controller* gui = GUI_Controller::Instance(e))
        gui->SwitchGUI(e.prefs().get_string(profile::SceneIndex));
    // CountDown() and start_match() use these two handles, so they are taken before the countdown
    // begins. Without the in-game display, those steps skip whichever handle is empty.
    if (MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(e)) {
        GamePlayCanvas = ui->gameplayCanvas;
        controllerHUD = ui->Other_Control;
    }
    start_sequence("CountDown", CountDown());
}

// Shuffles in place: each index i swaps with one drawn from i onwards, so a place already settled
// is not disturbed. With 4 points the bounds are 0 and 3, then 1 and 3, and so on. Drawing i
// itself leaves that point where it is.
void ArenaHandler::shuffle_spawns() {
    const int n = int(aiSpawn.size());
    for (int i = 0; i < n; ++i) {
        const int j = engine().random().range(i, n - 1);
        std::swap(aiSpawn[std::size_t(i)], aiSpawn[std::size_t(j)]);
    }
}

// Needs playerCar set beforehand, or the player is neither held still nor offered as a target.
// What is switched off here, the player's controller, the chase camera and each car's canControl,
// is switched on again by start_match().
void ArenaHandler::SpawnAI() {
    Engine& e = engine();
    shuffle_spawns();
    if (playerCar) e.send_message(*playerCar, "DisableController");
    if (ChaseCamera* chase = chase_camera(e)) chase->set_enabled(false);

    std::vector<GameObject*> candidates;
    if (playerCar) candidates.push_back(playerCar.get());
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(e);
    const std::size_t count = aiCar.size();
    if (aiSpawn.size() < count)
        e.log().error(cat(game_object().path(), ": ArenaHandler has ", count, " cars but only ",
                          aiSpawn.size(), " spawn points; the rest are not made"));
    // Template i takes shuffled point i. With 5 templates and 3 points only templates 0 to 2 are
    // made, and an empty point skips its own template without moving the later ones along.
    for (std::size_t i = 0; i < count && i < aiSpawn.size(); ++i) {
        GameObject* at = aiSpawn[i].get();
        if (!at) continue;
        GameObject* car =
            e.instantiate(aiCar[i], at->transform().position(), at->transform().rotation());
        if (!car) continue;
        AICarController* ai = car->get_component<AICarController>();
        if (!ai) {
            e.log().error(
                cat(game_object().path(), ": ArenaHandler.aiCar[", i, "] has no AICarController"));
        } else {
            ai->canControl = false;
            // The board row and AIIndex both use the template index, so a skipped car leaves its
            // row alone and the others keep theirs. Cars beyond the last label simply get no name
            // on the board.
            if (ui && i < ui->AIBoardLabels.size())
                if (Text* label = ui->AIBoardLabels[i].get()) label->text = ai->AIName;
            ai->AIIndex = int(i);
        }
        candidates.push_back(car);
        allAiCars.emplace_back(car);
    }
    // Any car of the arena, the chooser itself included.
    for (const Ref<GameObject>& car : allAiCars) {
        // Targets are dealt in a second pass because candidates is complete only once all cars are
        // made; choosing during the first pass would keep early cars from chasing later ones. With
        // the player and 3 cars, the draw runs over indexes 0 to 3. A car without a controller can
        // be chased but gets no target.
        AICarController* ai = car ? car->get_component<AICarController>() : nullptr;
        if (!ai || candidates.empty()) continue;
        const int pick = e.random().range(0, int(candidates.size()) - 1);
        ai->waypoint = Ref<GameObject>(candidates[std::size_t(pick)]);
    }
    // Collected after the cars are made, so that tags they carry can be found too. The list is
    // kept because start_match() later points the same tags at the driving camera; until then they
    // face the intro camera.
    std::vector<AINameTag*> tags;
    e.find_objects_of_type(tags);
    nametags.assign(tags.begin(), tags.end());
    GameObject* intro = introCamera ? &introCamera->game_object() : nullptr;
    for (AINameTag* tag : tags) tag->cam = Ref<GameObject>(intro);
}

// Counts cars that are out against the number of templates: with 4 templates the fourth report
// sends GameWin, and a fifth only raises the count. ArenaStatus reads the same counter for its
// rivals label.
void ArenaHandler::LevelProgress() {
    ++diedAICars;
    // Equality, so the win is sent once however many reports follow.
    if (diedAICars == int(aiCar.size()) && playerCar) engine().send_message(*playerCar, "GameWin");
}

}  // namespace vw
