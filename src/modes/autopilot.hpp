#pragma once
// A built-in driver for soak tests, benchmarks and demos. It plays a highway run through the
// same input a player uses, the "Vertical" and "Horizontal" axes; it never moves an object
// itself.
//
// It keeps its lane while the road ahead is clear, moves to a clear lane to pass traffic
// (rays ahead on the traffic layer) once that lane has room beside the whole vehicle, runs
// straight while traffic is alongside (a turn swings the tail into it), steers for batteries
// when the charge is low and for coins otherwise (only on a clear road), and holds the speed above
// the over-speed threshold where it can. After a run has ended and its end panel has shown, it
// starts the scene again, as a player pressing restart would. Everything it decides follows from
// the scene, so a seeded run repeats.
//
// A helicopter it flies with the pilot's axes ("Vertical" throttle, "Horizontal" yaw,
// "Mouse Y" pitch): it takes off, cruises above the hills to the nearest pick-up (a battery
// when the charge is low), flies through it, and after every few pick-ups lands on the
// nearest landing pad, waits, and takes off again.
//
// In the arena it chases the nearest computer-driven car still in the match, brakes and turns
// away where the floor ahead ends, backs out when it is stuck, and once every car is out it
// drives to the prize box.
//
// It lives on its own object, kept across scene loads; engage() makes it once.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/values.hpp"

namespace vw {

class CarController;
class ChopperController;
class PlayerHandler;
class Rigidbody;

class Autopilot : public Component {
  public:
    // The autopilot of this engine, made (on an object "Autopilot") when there is none.
    static Autopilot& engage(Engine& engine);

    std::vector<float> lanes{-2.2f, 0.0f,
                             2.2f};  // world x of the lanes, when the scene has no "Lanes"
    float cruiseSpeed = 75;          // speed units it holds on a clear road
    float minimumSpeed = 55;         // it stays above this unless it must brake for traffic
    float lookAhead = 3;             // seconds of road ahead checked for traffic (at least 45 m)
    float lowCharge = 45;            // below this charge it goes for batteries, above it for coins
    float pickupRange = 160;         // metres ahead a pick-up is worth changing lane for
    float restartDelay = 2;          // seconds after the end panel before it restarts; < 0 never
    float steerGain = 0.5f;          // axis per metre off the lane
    float steerDamping = 0.45f;      // axis per m/s of sideways speed
    // Drives with the keyboard's keys (W, S, A, D pressed and let go, as a player does,
    // through the keyboard's own smoothing) instead of setting the axes.
    bool keyboard = false;
    // Largest steering axis it uses: the lane-change push does the moving, and a harder turn
    // only swings the tail into the lane it is leaving.
    float maxSteer = 0.4f;

    // What it has played (read by soak tests in the dump).
    int targetLane = 1;
    int runsFinished = 0;
    int runsCrashed = 0;    // of those, ended by hitting something
    int runsAbandoned = 0;  // arena matches restarted after it could not move for long
    int lastRunCoins = 0;
    int lastRunNearMisses = 0;
    // Traffic that jumped ahead because a vehicle in the next lane overlapped it, over every
    // highway run of the session.
    int trafficNeighbourJumps = 0;
    float steerAxis = 0;
    float throttleAxis = 0;

    // ---- helicopters
    float cruiseAltitude = 48;  // m above the sea while travelling
    float cruiseAirSpeed = 14;  // m/s
    int pickupsPerLanding = 4;  // pick-ups between two landings
    float groundWait = 2;       // s on a pad before taking off again
    float targetTimeout = 40;   // s before it gives a pick-up up as out of reach
    float pitchAxis = 0;
    int pickupsTaken = 0;
    int landings = 0;
    std::string flightPhase;  // "takeoff", "cruise", "land", "ground"

    // ---- the arena
    float arenaSpeed = 60;    // speed units it chases at
    std::string arenaTarget;  // the car it chases, "prize box", or empty

    void update() override;

  private:
    bool find_vehicle();
    void read_lanes();
    bool lane_clear(float x, float from_z, float length, float y) const;
    // No traffic in the lane at `x` alongside a vehicle at `z`.
    bool room_beside(float x, float z, float y) const;
    // Traffic alongside in a neighbouring lane.
    bool passing_traffic(float x, float z, float y) const;
    float blocked_distance(float x, float from_z, float length, float y) const;
    // Metres to the nearest oil patch ahead in the lane at `x` (`length` when none).
    float oil_distance(float x, float from_z, float length) const;
    int nearest_lane(float x) const;
    int choose_lane(float x, float y, float z, float ahead, bool low_charge);
    bool pickup_lane(float y, float z, bool low_charge, int& lane);
    void drive(float steer, float throttle);
    void press_keys(float steer, float throttle);
    void release();
    void watch_run_end();
    // Helicopters (autopilot_heli.cpp).
    void fly();
    bool pick_target(Vec3 at, bool low_charge, Vec3& target);
    bool nearest_pad(Vec3 at, Vec3& pad) const;
    void hold(Vec3 at, Vec3 velocity, Vec3 target, float altitude, float speed_limit);
    void set_heli_axes(float throttle, float yaw, float pitch);
    // The arena (autopilot_arena.cpp).
    void chase();
    GameObject* arena_target(Vec3 at);
    bool floor_at(Vec3 at) const;
    void restart_run();

    void count_traffic_jumps();

    int jumps_before_ = 0;  // neighbour jumps of the runs before this one
    int jumps_now_ = 0;     // and of this run so far
    Ref<GameObject> vehicle_;
    Ref<CarController> car_;
    Ref<Rigidbody> body_;
    Ref<PlayerHandler> run_;       // the vehicle's run controller
    Ref<ChopperController> heli_;  // its flight model, when it is a helicopter
    Ref<GameObject> heli_target_;
    std::vector<Ref<GameObject>> given_up_;
    Vec3 pad_{};
    double phase_since_ = 0;
    double target_since_ = 0;
    int pickups_at_landing_ = 0;
    std::vector<GameObject*> scratch_;
    std::vector<Ref<GameObject>> oil_;  // the scene's oil patches, which move with the road
    std::vector<float> scene_lanes_;
    int traffic_mask_ = 0;
    bool run_over_ = false;
    double end_seen_at_ = -1;  // scaled seconds when the end panel first showed
    bool restarting_ = false;
    bool driving_ = false;  // inputs are held by us
    bool arena_ = false;    // the scene has an "Arena Handler"
    std::vector<Ref<GameObject>> arena_cars_;
    LayerMask floor_mask_{};      // what counts as floor under the arena probes
    float slow_for_ = 0;          // s at a crawl with the throttle down
    double escape_until_ = 0;     // scaled s: driving out of a jam until then...
    float escape_throttle_ = -1;  // ...this way
    double moving_at_ = -1;       // scaled s it last moved (an arena match)
};

}  // namespace vw
