// The autopilot's helicopter flying: a take-off to cruising height, the flight to the
// nearest pick-up (through it), and now and then a landing on the nearest pad. It moves the
// helicopter only through the pilot's axes, so the flight model is exercised as a player
// exercises it.
#include <algorithm>
#include <cmath>

#include "highway/player_handler.hpp"
#include "modes/autopilot.hpp"
#include "modes/chopper_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"

namespace vw {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kMinThrottle = -0.02f;  // the keyboard's lowest throttle
// Vertical speed it aims at per metre off the height it wants, and its limits (m/s).
constexpr float kClimbGain = 0.6f;
constexpr float kMaxClimb = 4;
constexpr float kMaxSink = 2.2f;  // below the sink rate at which the idle lift catches it
constexpr float kLandingSink = 1.2f;
constexpr float kThrottlePerClimb = 0.3f;  // throttle per m/s of climb-rate error
// Nearer than this (m, level) it comes down to the pick-up's height; farther it cruises.
constexpr float kDescendWithin = 30;
constexpr float kSpeedPerMetre = 0.35f;  // wanted air speed per metre to go, 1/s
constexpr float kFacingWithin = 25;      // degrees of heading error it flies forward with
constexpr float kYawPerDegree = 1.0f / 45;
constexpr float kYawDamping = 0.6f;  // yaw axis per rad/s of turn
// Nose-down degrees it aims at per m/s of speed wanted, and per m/s of speed error.
constexpr float kPitchPerSpeed = 1.0f / 20;
constexpr float kPitchPerSpeedError = 0.15f;
constexpr float kMaxPitch = 4;
constexpr float kPitchGain = 0.02f;      // axis per degree of pitch error
constexpr float kPitchDamping = 0.004f;  // axis per degree a second of pitching
constexpr float kMaxPitchAxis = 0.3f;
constexpr float kPadApproach = 6;    // m above the deck before it sinks onto it
constexpr float kOverPad = 2.5f;     // m (level) from the pad's centre where it sinks
constexpr float kSettled = 0.8f;     // m above the deck that counts as landed
constexpr float kSettleTime = 0.6f;  // s still on the deck before it counts as landed
constexpr const char* kCoinTags[] = {"FiveHundredCoins", "HundredCoins", "FiftyCoins",
                                     "TwentyFiveCoins"};

float level_distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float wrap_degrees(float d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}
}  // namespace

void Autopilot::set_heli_axes(float throttle, float yaw, float pitch) {
    throttleAxis = throttle;
    steerAxis = yaw;
    pitchAxis = pitch;
    driving_ = true;
    Input& in = engine().input();
    in.set_axis("Vertical", throttle);
    in.set_axis("Horizontal", yaw);
    in.set_axis("Mouse Y", pitch);
}

bool Autopilot::pick_target(Vec3 at, bool low_charge, Vec3& target) {
    Engine& e = engine();
    GameObject* best = nullptr;
    float best_d = 1e9f;
    auto consider = [&](std::string_view tag) {
        scratch_.clear();
        e.find_all_with_tag(tag, scratch_);
        for (GameObject* p : scratch_) {
            if (std::any_of(given_up_.begin(), given_up_.end(),
                            [p](const Ref<GameObject>& g) { return g.get() == p; }))
                continue;
            const float d = distance(p->transform().position(), at);
            if (d < best_d) best_d = d, best = p;
        }
    };
    if (low_charge) consider("Battery");
    if (!best)
        for (const char* tag : kCoinTags) consider(tag);
    if (!best && !low_charge) consider("Battery");
    if (!best) return false;
    if (heli_target_.get() != best) target_since_ = e.time().time();
    heli_target_ = Ref<GameObject>(best);
    target = best->transform().position();
    return true;
}

bool Autopilot::nearest_pad(Vec3 at, Vec3& pad) const {
    GameObject* pads = engine().find("Landing Pads");
    if (!pads) return false;
    float best = 1e9f;
    for (Transform* p : pads->transform().children()) {
        const float d = level_distance(p->position(), at);
        if (d < best) best = d, pad = p->position();
    }
    return best < 1e9f;
}

void Autopilot::hold(Vec3 at, Vec3 velocity, Vec3 target, float altitude, float speed_limit) {
    const ChopperController& heli = *heli_;
    const float lift = heli.EngineTorque;
    const float hover = lift > 0 ? body_->mass * kGravity / lift : 0.5f;
    const float sink = flightPhase == "land" ? kLandingSink : kMaxSink;
    const float climb = std::clamp(kClimbGain * (altitude - at.y), -sink, kMaxClimb);
    const float throttle =
        std::clamp(hover + kThrottlePerClimb * (climb - velocity.y), kMinThrottle, 1.0f);

    const Transform& t = vehicle_->transform();
    const float to_go = level_distance(target, at);
    const float heading = std::atan2(target.x - at.x, target.z - at.z) * kRad2Deg;
    const float error = to_go > kOverPad ? wrap_degrees(heading - t.euler_angles().y) : 0.0f;
    const Vec3 spin = t.inverse_transform_direction(body_->angular_velocity());
    const float yaw = std::clamp(error * kYawPerDegree - spin.y * kYawDamping, -1.0f, 1.0f);

    Vec3 ahead = t.forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    const float along = velocity.dot(ahead);
    const float wanted =
        std::abs(error) < kFacingWithin ? std::min(speed_limit, kSpeedPerMetre * to_go) : 0.0f;
    const float nose = std::clamp(wanted * kPitchPerSpeed + kPitchPerSpeedError * (wanted - along),
                                  -kMaxPitch, kMaxPitch);
    const float pitch_now = heli.pitchAngle;
    const float axis =
        std::clamp(kPitchGain * (nose - pitch_now) - kPitchDamping * spin.x * kRad2Deg,
                   -kMaxPitchAxis, kMaxPitchAxis);
    set_heli_axes(throttle, yaw, axis);
}

void Autopilot::fly() {
    Engine& e = engine();
    const ChopperController& heli = *heli_;
    if (!heli.canControl) {
        release();
        return;
    }
    const double now = e.time().time();
    const Vec3 p = vehicle_->transform().position();
    const Vec3 v = body_->velocity();
    if (!heli.engineRunning) {
        set_heli_axes(0, 0, 0);  // idle through the start-up
        phase_since_ = now;
        return;
    }
    float charge = 100;
    if (const PlayerHandler* run = run_.get()) charge = run->totalEnergy;

    auto enter = [&](const char* phase) {
        flightPhase = phase;
        phase_since_ = now;
    };
    // A pick-up is taken once it has gone from the scene.
    if (GameObject* t = heli_target_.get(); t && !t->active_in_hierarchy()) {
        ++pickupsTaken;
        heli_target_ = Ref<GameObject>();
    }

    if (flightPhase == "ground") {
        set_heli_axes(0, 0, 0);
        if (now - phase_since_ >= groundWait) enter("takeoff");
        return;
    }
    if (flightPhase == "takeoff") {
        hold(p, v, p, cruiseAltitude, 0);
        if (p.y > cruiseAltitude - 3) enter("cruise");
        return;
    }
    if (flightPhase == "cruise") {
        Vec3 target;
        const bool due = pickupsTaken - pickups_at_landing_ >= pickupsPerLanding;
        if (due || !pick_target(p, charge < lowCharge, target)) {
            Vec3 pad;
            if (nearest_pad(p, pad)) {
                pad_ = pad;
                enter("land");
            } else {
                hold(p, v, p, cruiseAltitude, 0);
            }
            return;
        }
        if (now - target_since_ > targetTimeout) {
            given_up_.push_back(heli_target_);
            heli_target_ = Ref<GameObject>();
            return;
        }
        const bool near = level_distance(target, p) < kDescendWithin;
        hold(p, v, target, near ? target.y - 0.3f : std::max(cruiseAltitude, target.y),
             cruiseAirSpeed);
        return;
    }
    // Landing: over the pad at cruising height, then down onto its deck.
    const float to_go = level_distance(pad_, p);
    const bool over = to_go < kOverPad && Vec3{v.x, 0, v.z}.length() < 1.5f;
    float altitude = to_go < kDescendWithin ? pad_.y + kPadApproach : cruiseAltitude;
    if (over) altitude = pad_.y - 5;  // keep sinking until the deck stops it
    hold(p, v, pad_, altitude, cruiseAirSpeed);
    const bool settled = p.y - pad_.y < kSettled && std::abs(v.y) < 0.3f;
    if (!settled) {
        phase_since_ = now;
    } else if (now - phase_since_ >= kSettleTime) {
        ++landings;
        pickups_at_landing_ = pickupsTaken;
        enter("ground");
    }
}

}  // namespace vw
