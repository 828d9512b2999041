// Near misses on the highway: passing close beside traffic at speed scores 100 points, a
// floating "100" and a whoosh. Two short probes look sideways on each side; a side that had
// traffic beside it and comes clear while the car is fast is a near miss.
#include <cmath>

#include "highway/highway_handler.hpp"
#include "highway/player_handler.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/sound_object.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "vehicles/car_controller.hpp"

namespace vw {

namespace {
constexpr int kNearMissPoints = 100;
// The first probe of a side looks sideways and this far below the car's horizontal plane,
// so it meets low bodywork; the second looks level.
constexpr float kProbeTiltDegrees = 15;
constexpr float kTiltedProbeLength = 1.5f;  // metres
constexpr float kLevelProbeLength = 1;      // metres
constexpr float kMinPitch = 0.85f;
constexpr float kMaxPitch = 1;
}  // namespace

void PlayerHandler::HighwayInit() {
    playerCarController =
        player ? Ref<CarController>(player->get_component<CarController>()) : Ref<CarController>();
    CreateNearMissSoundEffect();
    HighwayHandler* highway = HighwayHandler::Instance(engine());
    if (highway)
        nearMissClips = highway->nearMissClips;
    else
        engine().log().error(
            "PlayerHandler: a highway run without a HighwayHandler scores no near misses");
    if (MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine()))
        canvas = ui->gameplayCanvas;
    if (highway) trafficCarsLayer = highway->trafficCarsLayer;
    // The source takes each near miss's clip in turn: its path gets room for the longest now.
    for (const Asset& clip : nearMissClips) {
        preload_clip(engine(), clip);
        if (AudioSource* source = nearMissAudio.get()) source->clip.path.reserve(clip.path.size());
    }
}

void PlayerHandler::CreateNearMissSoundEffect() {
    // One source for the whole run, restarted by each near miss.
    AudioSource& source = create_sound_object(game_object(), Asset{},
                                              {.name = "NearMissSound",
                                               .volume = 0.25f,
                                               .min_distance = 10,
                                               .spatial_blend = 0,
                                               .play = false,
                                               .destroy_when_finished = false});
    nearMissAudio = Ref<AudioSource>(&source);
}

void PlayerHandler::CheckNearMiss() {
    // Left before right, so traffic clearing both sides in one frame scores twice.
    side_probe(-1, currentTrafficCarNameLeft, left_occupied_);
    side_probe(1, currentTrafficCarNameRight, right_occupied_);
}

void PlayerHandler::side_probe(float side, std::string& name, bool& occupied) {
    PhysicsWorld* physics = engine().physics();
    if (!physics || !player) return;
    const Vec3 origin = player->transform().position();
    const Transform& own = transform();
    const Vec3 sideways = own.right() * side;
    const float tilt = kProbeTiltDegrees * kDeg2Rad;
    const Vec3 tilted = sideways * std::cos(tilt) - own.up() * std::sin(tilt);
    RaycastHit hit;
    const bool seen = physics->raycast(origin, tilted, kTiltedProbeLength, trafficCarsLayer, hit) ||
                      physics->raycast(origin, sideways, kLevelProbeLength, trafficCarsLayer, hit);
    if (seen) {
        // Reuses the string's storage: a car riding alongside costs nothing per frame.
        name.assign(hit.transform()->game_object().name());
        occupied = true;
        return;
    }
    const bool scores = occupied && playerCarController && playerCarController->speed > kFastSpeed;
    name.clear();
    occupied = false;
    if (scores) near_miss();
}

void PlayerHandler::near_miss() {
    ++nearMisses;
    ++combo;
    comboTime = 0;
    NearMissSoundEffect();
    NearMissPoints();
}

void PlayerHandler::NearMissSoundEffect() {
    AudioSource* source = nearMissAudio.get();
    if (!source || nearMissClips.empty()) return;
    Random& random = engine().random();
    const int last = static_cast<int>(nearMissClips.size()) - 1;
    source->clip = nearMissClips[static_cast<std::size_t>(random.range(0, last))];
    source->pitch = random.range(kMinPitch, kMaxPitch);
    source->play();
}

void PlayerHandler::NearMissPoints() {
    spawn_points_label(canvas.get(), kNearMissPoints);
    totalCoins += kNearMissPoints;
}

}  // namespace vw
