// The arena's intro countdown and the start of the match (also reached by the skip button),
// and the three store links.
#include "modes/ai_car_controller.hpp"
#include "modes/ai_name_tag.hpp"
#include "modes/arena_handler.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/chase_camera.hpp"
#include "platform/services/url.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw {

// Waits for the end of the frame before hiding the controls, so the hiding comes after the frame's
// ordinary updates. The timed wait starts only after that.
Sequence ArenaHandler::CountDown() {
    co_await end_of_frame();
    if (controllerHUD) controllerHUD->set_active(false);
    co_await wait(double(countDownTimer));
    start_match();
}

// Undoes the holds set by SpawnAI() and find_gameplay_camera(). SkipIntro() calls it without
// ending the countdown, so it can run a second time when the wait is over; each step should
// therefore set a fixed state rather than toggle or count.
void ArenaHandler::start_match() {
    Engine& e = engine();
    if (introCamera) introCamera->game_object().set_active(false);
    GameObject* play = gameplayCamera ? &gameplayCamera->game_object() : nullptr;
    if (play) play->set_active(true);
    // Without a gameplay camera the tags get an empty handle, which hides their plates.
    for (const Ref<AINameTag>& tag : nametags)
        if (tag) tag->cam = Ref<GameObject>(play);
    for (const Ref<GameObject>& car : allAiCars)
        if (car)
            if (AICarController* ai = car->get_component<AICarController>()) ai->canControl = true;
    if (playerCar) e.send_message(*playerCar, "EnableController");
    if (GameObject* rig = e.find_with_tag("MainCamera"))
        if (ChaseCamera* chase = rig->get_component<ChaseCamera>()) chase->set_enabled(true);
    if (GamePlayCanvas) GamePlayCanvas->set_active(true);
    if (controllerHUD) controllerHUD->set_active(true);
    if (MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(e))
        if (ui->SkipIntroCanvas) ui->SkipIntroCanvas->set_active(false);
    if (linkButtons) linkButtons->set_active(false);
    // ArenaStatus keeps its panel hidden until this flag is set.
    match_started_ = true;
}

std::string ArenaHandler::details_url(const std::string& package) const {
    return build_url(storeAddress, "store/apps/details", {{"id", package}});
}

// The link is stored before the headless check, so last_link() reports it even when no browser is
// started. If the address or package id is empty, the previous link stays.
void ArenaHandler::open_details(const std::string& package) {
    Engine& e = engine();
    if (storeAddress.empty() || package.empty()) {
        e.log().error(cat(game_object().path(),
                          ": ArenaHandler: the store address or the package id is not set"));
        return;
    }
    last_link_ = details_url(package);
    e.log().info(cat("opening ", last_link_));
    // Tests, benchmarks and the autopilot run headless: no browser for them.
    if (!e.config().headless) open_url(e.log(), last_link_);
}

void ArenaHandler::RateUs() {
    open_details(gamePackageId);
}
void ArenaHandler::OtherTitle1() {
    open_details(otherTitlePackageId1);
}
void ArenaHandler::OtherTitle2() {
    open_details(otherTitlePackageId2);
}

}  // namespace vw
