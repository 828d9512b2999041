// How the computer-driven car finds its way: the navigation agent's desired velocity, the
// four obstacle rays, and the checks for being stuck or on its roof.
#include <algorithm>

#include "modes/ai_car_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/nav/nav_agent.hpp"
#include "platform/physics/physics_world.hpp"

namespace vw {

namespace {
constexpr float kSteerRate = 20;  // per second, towards the planned steering
constexpr float kMinThrottle = 0.85f;
constexpr float kSlowSpeed = 5;   // speed units
constexpr float kStuckRate = 3;   // counter per second while slow
constexpr float kStuckAfter = 3;  // counter value: one second slow
constexpr float kRollLimit = 60;  // degrees either way
// The rays: angle to the right of forward, full steering at zero distance.
struct Ray {
    float degrees;
    float full;
    bool wide;
};
constexpr Ray kRays[4] = {{25, -0.5f, true}, {-25, 0.5f, true}, {7, -1, false}, {-7, 1, false}};
}  // namespace

void AICarController::navigation() {
    NavMeshAgent* agent = navigator.get();
    if (!agent) return;
    agent->set_destination(waypoint->transform().position());
    if (GameObject* n = navigatorObject.get()) n->transform().set_local_position({});
    const Vec3 d = transform().inverse_transform_direction(agent->desired_velocity());
    if (reversing)
        steerInput = std::clamp(newInputSteer - d.x, -1.0f, 1.0f);
    else
        steerInput = lerp(steerInput, std::clamp(d.x + newInputSteer, -1.0f, 1.0f),
                          engine().time().delta_time() * kSteerRate);
    motorInput = std::clamp(d.z, kMinThrottle, 1.0f);
}

float AICarController::ray_steer(const float hits[4], float wide, float tight) {
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        if (hits[i] < 0) continue;
        const float length = kRays[i].wide ? wide : tight;
        sum += lerp(kRays[i].full, 0.0f, length > 0 ? hits[i] / length : 1.0f);
    }
    return sum;
}

void AICarController::obstacle_rays() {
    PhysicsWorld* world = engine().physics();
    float hits[4] = {-1, -1, -1, -1};
    raycasting = false;
    if (world) {
        const Vec3 origin = transform().position();
        const Vec3 up = transform().up();
        const Vec3 forward = transform().forward();
        RaycastHit hit;
        for (int i = 0; i < 4; ++i) {
            const Vec3 dir = Quat::angle_axis(kRays[i].degrees, up) * forward;
            const float length = float(kRays[i].wide ? wideRayDistance : tightRayDistance);
            if (world->raycast(origin, dir, length, raycastLayers, hit)) {
                hits[i] = hit.distance;
                raycasting = true;
            }
        }
    }
    newInputSteer =
        raycasting ? ray_steer(hits, float(wideRayDistance), float(tightRayDistance)) : 0.0f;
}

void AICarController::stuck_check() {
    if (speed <= kSlowSpeed) resetTime += engine().time().delta_time() * kStuckRate;
    reversing = resetTime >= kStuckAfter;
    const Vec3 e = transform().local_euler_angles();
    if (e.z > kRollLimit && e.z < 360 - kRollLimit && speed <= kSlowSpeed)
        transform().set_local_rotation(Quat::euler(e.x, e.y, 0));
}

}  // namespace vw
