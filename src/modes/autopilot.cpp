#include "modes/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "highway/oil.hpp"
#include "highway/player_handler.hpp"
#include "highway/traffic_pooling.hpp"
#include "modes/chopper_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "vehicles/car_controller.hpp"

namespace vw {

VW_COMPONENT(Autopilot) {
    using A = Autopilot;
    t.field("lanes", &A::lanes).unit("m");
    t.field("cruiseSpeed", &A::cruiseSpeed).unit("speed units").range(0, 1000);
    t.field("minimumSpeed", &A::minimumSpeed).unit("speed units").range(0, 1000);
    t.field("lookAhead", &A::lookAhead).unit("s").range(0, 60);
    t.field("lowCharge", &A::lowCharge).unit("%").range(0, 100);
    t.field("pickupRange", &A::pickupRange).unit("m").range(0, 1e4);
    t.field("restartDelay", &A::restartDelay).unit("s");
    t.field("steerGain", &A::steerGain);
    t.field("steerDamping", &A::steerDamping);
    t.field("maxSteer", &A::maxSteer).range(0, 1);
    t.field("keyboard", &A::keyboard);
    t.field("targetLane", &A::targetLane).state();
    t.field("runsFinished", &A::runsFinished).state();
    t.field("runsCrashed", &A::runsCrashed).state();
    t.field("runsAbandoned", &A::runsAbandoned).state();
    t.field("lastRunCoins", &A::lastRunCoins).state();
    t.field("lastRunNearMisses", &A::lastRunNearMisses).state();
    t.field("trafficNeighbourJumps", &A::trafficNeighbourJumps).state();
    t.field("steerAxis", &A::steerAxis).state();
    t.field("throttleAxis", &A::throttleAxis).state();
    t.field("cruiseAltitude", &A::cruiseAltitude).unit("m");
    t.field("cruiseAirSpeed", &A::cruiseAirSpeed).unit("m/s").range(0, 1000);
    t.field("pickupsPerLanding", &A::pickupsPerLanding);
    t.field("groundWait", &A::groundWait).unit("s").range(0, 600);
    t.field("targetTimeout", &A::targetTimeout).unit("s").range(0, 3600);
    t.field("pitchAxis", &A::pitchAxis).state();
    t.field("pickupsTaken", &A::pickupsTaken).state();
    t.field("landings", &A::landings).state();
    t.field("flightPhase", &A::flightPhase).state();
    t.field("arenaSpeed", &A::arenaSpeed).unit("speed units").range(0, 1000);
    t.field("arenaTarget", &A::arenaTarget).state();
}

namespace {
constexpr float kMinLookAhead = 45;  // metres: a lane change takes about 2 s
constexpr float kRayHeight = 0.3f;   // above the vehicle's origin, clear of the road
constexpr float kBehind = 4;         // metres behind the nose a lane must already be clear
// Room a lane needs beside the vehicle before it moves over, metres behind and ahead of its
// origin: its own tail and a parked car's length, so that the tail, which swings out as the
// vehicle turns, meets nothing.
constexpr float kTailRoom = 10;
constexpr float kNoseRoom = 5;
// Steering axis while traffic is alongside: the vehicle runs straight past it rather than
// swinging its tail into it.
constexpr float kPassingSteer = 0.1f;
// An oil patch is a lane wide and 4.5 m long: a lane whose centre is nearer its middle than
// this, metres, runs over it.
constexpr float kOilReach = 2.0f;
constexpr float kOilHalfLength = 2.25f;
constexpr float kEndPanelFallback = 3.25f;  // seconds from game over to the end panel
constexpr const char* kCoinTags[] = {"FiveHundredCoins", "HundredCoins", "FiftyCoins",
                                     "TwentyFiveCoins"};
}  // namespace

Autopilot& Autopilot::engage(Engine& engine) {
    if (Autopilot* a = engine.find_object_of_type<Autopilot>(true)) return *a;
    GameObject& o = engine.create_object("Autopilot");
    engine.dont_destroy_on_load(o);
    return o.add_component<Autopilot>();
}

bool Autopilot::find_vehicle() {
    if (vehicle_ && (car_ || heli_) && body_) return true;
    Engine& e = engine();
    GameObject* v = e.find_with_tag("Player");
    if (!v) return false;
    vehicle_ = Ref<GameObject>(v);
    jumps_before_ += jumps_now_;
    jumps_now_ = 0;
    car_ = Ref<CarController>(v->get_component<CarController>());
    body_ = Ref<Rigidbody>(v->get_component<Rigidbody>());
    run_ = Ref<PlayerHandler>(v->get_component<PlayerHandler>());
    heli_ = Ref<ChopperController>(v->get_component<ChopperController>());
    flightPhase = heli_ ? "takeoff" : "";
    heli_target_ = Ref<GameObject>();
    given_up_.clear();
    pickupsTaken = pickups_at_landing_ = landings = 0;
    phase_since_ = target_since_ = e.time().time();
    traffic_mask_ = static_cast<int>(e.layers().mask({"TrafficCar"}).value);
    run_over_ = false;
    end_seen_at_ = -1;
    read_lanes();
    std::vector<Oil*> oil;
    e.find_objects_of_type(oil);
    oil_.clear();
    for (Oil* patch : oil) oil_.emplace_back(&patch->game_object());
    arena_ = e.find("Arena Handler") != nullptr;
    arena_cars_.clear();
    arenaTarget.clear();
    floor_mask_ = e.layers().mask({"Road", "Terrain"});
    slow_for_ = 0;
    escape_until_ = 0;
    moving_at_ = -1;
    return (car_ || heli_) && body_;
}

void Autopilot::read_lanes() {
    scene_lanes_.clear();
    if (GameObject* markers = engine().find("Lanes"))
        for (Transform* lane : markers->transform().children())
            scene_lanes_.push_back(lane->position().x);
    if (scene_lanes_.empty()) scene_lanes_ = lanes;
    std::sort(scene_lanes_.begin(), scene_lanes_.end());
}

float Autopilot::blocked_distance(float x, float from_z, float length, float y) const {
    PhysicsWorld* world = engine().physics();
    if (!world) return length;
    RaycastHit hit;
    LayerMask mask{static_cast<std::uint32_t>(traffic_mask_)};
    const float oil = oil_distance(x, from_z, length);
    if (world->raycast({x, y, from_z}, Vec3::forward(), length, mask, hit))
        return std::min(hit.distance, oil);
    return oil;
}

float Autopilot::oil_distance(float x, float from_z, float length) const {
    float nearest = length;
    for (const Ref<GameObject>& patch : oil_) {
        const GameObject* o = patch.get();
        if (!o || !o->active_in_hierarchy()) continue;
        const Vec3 p = o->transform().position();
        if (std::abs(p.x - x) >= kOilReach) continue;
        const float to = p.z - kOilHalfLength - from_z;
        if (to + 2 * kOilHalfLength >= 0 && to < nearest) nearest = std::max(to, 0.0f);
    }
    return nearest;
}

bool Autopilot::lane_clear(float x, float from_z, float length, float y) const {
    return blocked_distance(x, from_z, length, y) >= length;
}

bool Autopilot::room_beside(float x, float z, float y) const {
    PhysicsWorld* world = engine().physics();
    if (!world) return true;
    // A ray misses a collider it starts inside; no car is long enough to hold both ends.
    const LayerMask mask{static_cast<std::uint32_t>(traffic_mask_)};
    const float length = kTailRoom + kNoseRoom;
    return !world->raycast({x, y, z - kTailRoom}, Vec3::forward(), length, mask) &&
           !world->raycast({x, y, z + kNoseRoom}, -Vec3::forward(), length, mask);
}

bool Autopilot::passing_traffic(float x, float z, float y) const {
    const int here = nearest_lane(x);
    for (int d : {-1, 1}) {
        const int l = here + d;
        if (l >= 0 && l < static_cast<int>(scene_lanes_.size()) &&
            !room_beside(scene_lanes_[static_cast<std::size_t>(l)], z, y))
            return true;
    }
    return false;
}

int Autopilot::nearest_lane(float x) const {
    int best = 0;
    for (int i = 1; i < static_cast<int>(scene_lanes_.size()); ++i)
        if (std::abs(scene_lanes_[i] - x) < std::abs(scene_lanes_[best] - x)) best = i;
    return best;
}

bool Autopilot::pickup_lane(float y, float z, bool low_charge, int& lane) {
    Engine& e = engine();
    float best_z = z + pickupRange;
    bool found = false;
    auto consider = [&](std::string_view tag) {
        scratch_.clear();
        e.find_all_with_tag(tag, scratch_);
        for (GameObject* p : scratch_) {
            Vec3 at = p->transform().position();
            if (at.z < z + 6 || at.z >= best_z) continue;
            int l = nearest_lane(at.x);
            // Not worth a crash: only a lane that is free all the way to the pick-up.
            if (!lane_clear(scene_lanes_[l], z - kBehind, at.z - z + kBehind, y)) continue;
            best_z = at.z;
            lane = l;
            found = true;
        }
    };
    if (low_charge) consider("Battery");
    if (!found)
        for (const char* tag : kCoinTags) consider(tag);
    return found;
}

int Autopilot::choose_lane(float x, float y, float z, float ahead, bool low_charge) {
    const int lane_count = static_cast<int>(scene_lanes_.size());
    targetLane = std::clamp(targetLane, 0, lane_count - 1);
    const int here = nearest_lane(x);
    int wanted = targetLane;
    // Pick-ups only on a clear road and between lane changes: swerving for a coin with a car
    // ahead, or turning back half-way over, leaves too little road to finish the move.
    const bool settled =
        targetLane == here && lane_clear(scene_lanes_[here], z - kBehind, ahead + kBehind, y);
    if (settled && pickup_lane(y, z, low_charge, wanted) && std::abs(wanted - here) <= 1) {
        // A pick-up one lane over is reachable; farther ones wait for the next decision.
    } else {
        wanted = targetLane;
    }
    // Moving over (or back) waits until the lane has room beside the whole vehicle.
    auto can_move_to = [&](int l) { return l == here || room_beside(scene_lanes_[l], z, y); };
    if (can_move_to(wanted) && lane_clear(scene_lanes_[wanted], z - kBehind, ahead + kBehind, y))
        return wanted;
    if (lane_clear(scene_lanes_[targetLane], z - kBehind, ahead + kBehind, y)) return targetLane;
    // Blocked: the neighbouring lane with the longest free road, the left one on a tie.
    int best = targetLane;
    float best_free = blocked_distance(scene_lanes_[targetLane], z, ahead, y);
    for (int d : {-1, 1}) {
        int l = targetLane + d;
        if (l < 0 || l >= lane_count) continue;
        if (!can_move_to(l)) continue;
        float free = blocked_distance(scene_lanes_[l], z, ahead, y);
        if (free > best_free) {
            best_free = free;
            best = l;
        }
    }
    return best;
}

void Autopilot::update() {
    // A new scene (a restart, or the menus) brings a new vehicle and a new run.
    if (!vehicle_) run_over_ = false;
    watch_run_end();
    if (restarting_ || run_over_ || !find_vehicle()) {
        release();
        return;
    }
    if (heli_) {
        fly();
        return;
    }
    if (!car_->canControl) {
        release();
        return;
    }
    if (arena_) {
        chase();
        return;
    }
    count_traffic_jumps();
    const Vec3 p = vehicle_->transform().position();
    const Vec3 v = body_->velocity();
    const float speed = car_->speed;
    const float y = p.y + kRayHeight;
    const float ahead = std::max(kMinLookAhead, v.z * lookAhead);
    float charge = 100;
    if (const PlayerHandler* run = run_.get()) charge = run->totalEnergy;

    targetLane = choose_lane(p.x, y, p.z, ahead, charge < lowCharge);
    const float lane_x = scene_lanes_[static_cast<std::size_t>(targetLane)];
    const float limit = passing_traffic(p.x, p.z, y) ? kPassingSteer : maxSteer;
    const float steer = std::clamp(steerGain * (lane_x - p.x) - steerDamping * v.x, -limit, limit);

    // Brake only for a blocked lane that cannot be left; otherwise keep the speed up.
    const float free = blocked_distance(lane_x, p.z, ahead, y);
    float throttle = speed < cruiseSpeed ? 1.0f : 0.0f;
    if (free < ahead * 0.6f && speed > 25)
        throttle = -1;
    else if (speed < minimumSpeed)
        throttle = 1;
    drive(steer, throttle);
}

void Autopilot::count_traffic_jumps() {
    if (TrafficPooling* pool = TrafficPooling::Instance(engine()))
        jumps_now_ = pool->neighbourRePlacements;
    trafficNeighbourJumps = jumps_before_ + jumps_now_;
}

void Autopilot::drive(float steer, float throttle) {
    steerAxis = steer;
    throttleAxis = throttle;
    driving_ = true;
    // The axes (or the keys) drive every vehicle, and leave the on-screen pedals to the player.
    if (keyboard) {
        press_keys(steer, throttle);
        return;
    }
    Input& in = engine().input();
    in.set_axis("Horizontal", steer);
    in.set_axis("Vertical", throttle);
}

void Autopilot::press_keys(float steer, float throttle) {
    // A key is all or nothing: small corrections are left to the keyboard's ramp.
    constexpr float kSteerKey = 0.25f;
    constexpr float kPedalKey = 0.5f;
    Input& in = engine().input();
    in.set_key("W", throttle > kPedalKey);
    in.set_key("S", throttle < -kPedalKey);
    in.set_key("D", steer > kSteerKey);
    in.set_key("A", steer < -kSteerKey);
}

void Autopilot::release() {
    if (!driving_) return;
    driving_ = false;
    steerAxis = throttleAxis = 0;
    Input& in = engine().input();
    if (keyboard) press_keys(0, 0);
    in.clear_axis("Horizontal");
    in.clear_axis("Vertical");
    in.clear_axis("Mouse Y");
    pitchAxis = 0;
}

void Autopilot::watch_run_end() {
    Engine& e = engine();
    if (restarting_) {
        // The scene switch has happened once the old vehicle is gone.
        if (!vehicle_) restarting_ = false;
        return;
    }
    const PlayerHandler* run = run_.get();
    if (!run || !run->gameover) return;
    const double now = e.time().unscaled_time();
    if (!run_over_) {
        run_over_ = true;
        ++runsFinished;
        // The crash effect takes the front wheels off; an empty battery or a win leaves them.
        if (CarController* car = car_.get(); car && !car->FrontLeftWheelCollider) ++runsCrashed;
        lastRunCoins = run->totalCoins;
        lastRunNearMisses = run->nearMisses;
        end_seen_at_ = now + kEndPanelFallback;
    }
    MenuHandlerGameplay* display = MenuHandlerGameplay::Instance(e);
    if (display)
        if (GameObject* panel = display->gameoverCanvas.get();
            panel && panel->active_in_hierarchy())
            end_seen_at_ = std::min(end_seen_at_, now);
    if (restartDelay < 0 || now < end_seen_at_ + restartDelay) return;
    restart_run();
}

void Autopilot::restart_run() {
    Engine& e = engine();
    // The panels' Restart, as a player would press it: it hides the run's panels on the
    // kept interface, which a bare scene load would leave showing over the next run.
    if (MenuHandlerGameplay* display = MenuHandlerGameplay::Instance(e)) {
        display->RestartScene();
        restarting_ = true;
        return;
    }
    restarting_ = e.load_scene_async(e.active_scene_name());
}

}  // namespace vw
