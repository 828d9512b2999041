// The autopilot's arena driving: at the nearest computer-driven car still in the match, so
// that a soak plays whole matches (cars pushed out, the win, the prize box, the restart). It
// drives only through the player's axes, like the highway driving.
#include <algorithm>
#include <cmath>

#include "modes/ai_car_controller.hpp"
#include "modes/autopilot.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "vehicles/car_controller.hpp"

namespace vw {

namespace {
constexpr float kFullSteerDegrees = 25;  // heading error that takes the whole axis
constexpr float kProbeAhead = 4;         // m ahead of the nose where the floor must go on...
constexpr float kProbePerSpeed = 0.6f;   // ...plus this many seconds of travel
constexpr float kProbeSideDegrees = 40;  // the probes that choose the way to turn from a drop
constexpr float kProbeHeight = 2;        // m above the car the floor probes start
constexpr float kProbeDepth = 6;         // m they reach down
constexpr float kCrawl = 3;              // speed units: slower than this with throttle is a jam
constexpr float kJamSeconds = 1.5f;
constexpr double kEscapeSeconds = 1.5;
// Hung on a pit's edge with the driven wheels in the air, no way out helps: a player would
// restart the match from the pause panel after a while, and so does it.
constexpr double kGiveUpSeconds = 20;
constexpr float kSpeedUnit = 3;  // speed units per m/s

float heading_error(const Transform& t, Vec3 target) {
    const Vec3 local = t.inverse_transform_point(target);
    return std::atan2(local.x, local.z) * kRad2Deg;
}
}  // namespace

bool Autopilot::floor_at(Vec3 at) const {
    PhysicsWorld* world = engine().physics();
    if (!world) return true;
    return world->raycast(at + Vec3{0, kProbeHeight, 0}, -Vec3::up(), kProbeDepth, floor_mask_);
}

GameObject* Autopilot::arena_target(Vec3 at) {
    Engine& e = engine();
    // The cars exist from the end of the first frame; the match (and this) starts later.
    if (arena_cars_.empty())
        for (Component* c : e.components())
            if (c && c->alive() && dynamic_cast<AICarController*>(c))
                arena_cars_.emplace_back(&c->game_object());
    GameObject* best = nullptr;
    float best_d = 1e9f;
    for (const Ref<GameObject>& car : arena_cars_) {
        GameObject* o = car.get();
        if (!o || !o->active_in_hierarchy()) continue;
        const float d = distance(o->transform().position(), at);
        if (d < best_d) best_d = d, best = o;
    }
    if (best) {
        arenaTarget = best->name();
        return best;
    }
    // Every car is out: the prize box comes down for the winner.
    GameObject* box = e.find_with_tag("MagicBox");
    arenaTarget = box ? "prize box" : "";
    return box;
}

void Autopilot::chase() {
    const Transform& t = vehicle_->transform();
    const Vec3 p = t.position();
    GameObject* target = arena_target(p);
    if (!target) {
        drive(0, 0);
        return;
    }
    const float speed = car_->speed;
    const double now = engine().time().time();
    if (moving_at_ < 0 || speed >= kCrawl) moving_at_ = now;
    if (now - moving_at_ > kGiveUpSeconds) {
        ++runsAbandoned;
        engine().log().info(cat("autopilot: stuck at ", p.x, ", ", p.y, ", ", p.z, " for ",
                                kGiveUpSeconds, " s; restarting the match at ",
                                engine().time().time(), " s"));
        drive(0, 0);
        restart_run();
        return;
    }
    float steer = std::clamp(heading_error(t, target->transform().position()) / kFullSteerDegrees,
                             -1.0f, 1.0f);
    float throttle = speed < arenaSpeed ? 1.0f : 0.0f;

    // Where the floor ends ahead (a pit, an open side) it brakes and turns to the side that
    // still has floor: the car it pushes goes on over the edge alone.
    const Vec3 forward = t.forward();
    const float reach = kProbeAhead + speed / kSpeedUnit * kProbePerSpeed;
    const bool edge_ahead = !floor_at(p + forward * reach);
    if (edge_ahead) {
        const Vec3 up = t.up();
        const bool right = floor_at(p + Quat::angle_axis(kProbeSideDegrees, up) * forward * reach);
        const bool left = floor_at(p + Quat::angle_axis(-kProbeSideDegrees, up) * forward * reach);
        steer = right || !left ? 1.0f : -1.0f;
        throttle = -1;
    }

    // Braked to a stop, the car reverses only once the pedal has been let go, as a player
    // lets go of it: held down, it would stand at the edge for good.
    if (throttle < 0 && speed < kCrawl && !car_->reversing) throttle = 0;

    // Wedged against a wall, a block or a car, or backed against something at an edge: for a
    // while the other way. Backing out goes straight: with the wheels turned either way the
    // nose swings sideways, and when it is the side of the nose that touches (a ramp's corner,
    // a wall met at an angle) the front tyres only scrub it harder against it. Driving out
    // forwards stops at an edge.
    if (now < escape_until_ && !(escape_throttle_ > 0 && edge_ahead)) {
        drive(escape_throttle_ < 0 ? 0.0f : steer, escape_throttle_);
        return;
    }
    slow_for_ = throttle != 0 && speed < kCrawl ? slow_for_ + engine().time().delta_time() : 0.0f;
    if (slow_for_ > kJamSeconds) {
        slow_for_ = 0;
        escape_until_ = now + kEscapeSeconds;
        escape_throttle_ = throttle > 0 ? -1.0f : 1.0f;
    }
    drive(steer, throttle);
}

}  // namespace vw
