// The run controller's creation, its per-frame steps (energy, points, over-speed, near
// misses) and crashes into traffic.
#include "highway/player_handler.hpp"

#include <algorithm>

#include "highway/number_text.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/lens_flare.hpp"
#include "platform/render/light.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "vehicles/car_controller.hpp"

namespace vw {

VW_COMPONENT(PlayerHandler) {
    using P = PlayerHandler;
    t.field("player", &P::player).state();
    t.field("playerRigid", &P::playerRigid).state();
    t.field("playerCarController", &P::playerCarController).state();
    t.field("speed", &P::speed).state().unit("speed units");
    t.field("totalCoins", &P::totalCoins).state().unit("coins");
    t.field("totalEnergy", &P::totalEnergy).state().unit("%");
    t.field("overSpeedCoins", &P::overSpeedCoins).state();
    t.field("gameover", &P::gameover).state();
    t.field("endReason", &P::endReason).state();
    t.field("takenPointsLabel", &P::takenPointsLabel).state();
    t.field("introCam", &P::introCam).state();
    t.field("luckyNumber", &P::luckyNumber).state();
    t.field("trafficCarsLayer", &P::trafficCarsLayer).state();
    t.field("currentTrafficCarNameLeft", &P::currentTrafficCarNameLeft).state();
    t.field("currentTrafficCarNameRight", &P::currentTrafficCarNameRight).state();
    t.field("nearMisses", &P::nearMisses).state();
    t.field("combo", &P::combo).state();
    t.field("comboTime", &P::comboTime).state().unit("s");
    t.field("nearMissAudio", &P::nearMissAudio).state();
    t.field("nearMissClips", &P::nearMissClips).state();
    t.field("canvas", &P::canvas).state();
    t.op("GiveCoinsToPlayer", &P::GiveCoinsToPlayer);
    t.op("HighScore", &P::HighScore);
    t.op("GameWin", &P::StartGameWin);
    t.op("TakenPointsLabel", &P::TakenPointsLabel);
    t.op("HighwayInit", &P::HighwayInit);
    t.op("CheckNearMiss", &P::CheckNearMiss);
    t.op("NearMissSoundEffect", &P::NearMissSoundEffect);
    t.op("NearMissPoints", &P::NearMissPoints);
}

namespace {
// Over-speed coins earned per second above the threshold.
constexpr float kOverSpeedCoinsPerSecond = 10;
// Energy per second at velocity v (m/s) is v / 12 above the low mark, 1 / 2.5 at or below.
constexpr float kDrainDivisor = 12;
constexpr float kLowDrainSeconds = 2.5f;
// Impacts slower than this (m/s) are bumps, not crashes; compared squared.
constexpr float kCrashSpeedSquared = 25;
// Seconds with every wheel off the ground that still count as a jump: past it the vehicle
// is falling (off an edge, tumbling), and a fall earns no over-speed coins.
constexpr float kLongestJump = 1;
}  // namespace

void PlayerHandler::awake() {
    Engine& e = engine();
    takenPointsLabel = e.load_template("Taken Points");
    if (!takenPointsLabel)
        e.log().error("PlayerHandler: no \"Taken Points\" template; points labels are not shown");
    player = Ref<GameObject>(e.find_with_tag("Player"));
    if (!player)
        e.log().error(cat(game_object().path(), ": PlayerHandler: no object tagged \"Player\""));
    playerRigid = player ? Ref<Rigidbody>(player->get_component<Rigidbody>()) : Ref<Rigidbody>();
    if (player) {
        std::vector<WheelCollider*> wheels;
        player->get_components_in_children<WheelCollider>(wheels, true);
        wheels_.assign(wheels.begin(), wheels.end());
    }
    totalEnergy = 100;
    introCam = Ref<GameObject>(e.find("Intro Camera"));
    traffic_layer_ = e.layers().index_of("TrafficCar");
    start_sequence("CheckBattery", CheckBattery());
    start_sequence("DelayedDisplay", DelayedDisplay());
    remove_lens_flares();
    // Room for every source of a busy scene, so that the run's end gathers them unallocated.
    constexpr std::size_t kEndSources = 256;
    end_found_.reserve(kEndSources);
    end_sources_.reserve(kEndSources);
    prepare_effects();
    reset_display();
    if (highway_mode()) HighwayInit();
}

void PlayerHandler::remove_lens_flares() {
    // A flare on the player's own lamps would glare over the chase camera all run long.
    std::vector<Light*> lights;
    game_object().get_components_in_children(lights);
    for (Light* light : lights)
        if (LensFlare* flare = light->game_object().get_component<LensFlare>())
            engine().destroy(*flare);
}

Rigidbody* PlayerHandler::rigid() const {
    return playerRigid.get();
}

void PlayerHandler::update() {
    if (gameover) return;
    const float dt = engine().time().delta_time();
    energy_step(dt);

    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    if (ui)
        if (Text* points = ui->totalPointsLabel.get()) show_number(*points, totalCoins);

    const bool falling = long_airborne(dt);
    if (!arena_mode() && speed > kFastSpeed) {
        if (!falling) overSpeedCoins += dt * kOverSpeedCoinsPerSecond;
    } else {
        overSpeedCoins = 0;
    }

    if (!highway_mode()) return;
    if (player) {
        if (CarController* car = playerCarController.get(); car && car->canControl) CheckNearMiss();
    } else if (GameObject* next = engine().find_with_tag("Player")) {
        playerCarController = Ref<CarController>(next->get_component<CarController>());
    }
}

bool PlayerHandler::long_airborne(float dt) {
    if (wheels_.empty()) return false;
    for (const Ref<WheelCollider>& w : wheels_)
        if (w && w->is_active_and_enabled() && w->is_grounded()) {
            airborne_ = 0;
            return false;
        }
    airborne_ += dt;
    return airborne_ > kLongestJump;
}

void PlayerHandler::energy_step(float dt) {
    const Rigidbody* body = rigid();
    const float velocity = body ? body->velocity().length() : 0;
    const float drain =
        totalEnergy > kLowEnergy ? dt * (velocity / kDrainDivisor) : dt / kLowDrainSeconds;
    totalEnergy = std::clamp(totalEnergy - drain, 0.0f, 100.0f);
    if (totalEnergy <= 0) {
        engine().send_message(game_object(), "DisableController");
        end_run(EndReason::battery_empty);
    }
}

void PlayerHandler::end_run(EndReason why) {
    if (!gameover) endReason = why;
    start_sequence("GameOver", GameOver(false));
}

void PlayerHandler::on_collision_enter(const Collision& collision) {
    if (!highway_mode()) return;
    if (collision.relative_velocity.length_squared() < kCrashSpeedSquared) return;
    if (!collision.game_object || collision.game_object->layer() != traffic_layer_) return;
    // Started first, so a run that has already ended stays ended: only the crash effect
    // plays again.
    end_run(EndReason::crashed);
    engine().send_message(game_object(), "Crashed");
}

}  // namespace vw
