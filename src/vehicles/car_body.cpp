// The wheeled vehicle's body: lights, righting after a roll-over, crash sounds and the crash
// effect that throws the front wheels off.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/mesh_collider.hpp"
#include "platform/physics/primitive_mesh.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "vehicles/car_controller.hpp"
#include "vehicles/lamp_glow.hpp"
#include "vehicles/wheel_visual.hpp"

namespace vw {

namespace {
constexpr float kUpsideDownSeconds = 3;
constexpr float kResetLift = 3;  // metres the car is lifted when set back on its wheels
constexpr float kThrowAcceleration = 100;
constexpr float kLooseWheelMass = 20;
constexpr float kLooseWheelSpin = 150;  // rad/s
const Vec3 kParked{0, -500, 0};         // where the loose wheels wait, out of sight and reach

bool tipped(float degrees) {
    return degrees > 60 && degrees < 300;
}

void set_intensity(const std::vector<Ref<Light>>& lights, float value) {
    for (const Ref<Light>& l : lights)
        if (l) l->intensity = value;
}
}  // namespace

void CarController::lights() {
    const float b = clamp01(motorInput * -2);
    if (reversing)
        set_intensity(brakeLights, nightMode ? 0.25f : 0.0f);
    else
        set_intensity(brakeLights, nightMode ? b : b * 3);
    if (nightMode) set_intensity(headLights, 3);
    const float fade = engine().time().delta_time() * 5;
    for (const Ref<Light>& l : reverseLights) {
        if (!l) continue;
        l->intensity = reversing ? b : lerp(l->intensity, 0.0f, fade);
    }
    // The model's lamp glass with them: tail lamps always a little lit, head lamps fully at
    // night and dim by day.
    GameObject& car = game_object();
    set_lamp_glow(car, ModelLamp::brakelight, glow_of(brakeLights, nightMode ? 1.0f : 3.0f, 0.3f));
    set_lamp_glow(car, ModelLamp::headlight, nightMode ? 1.0f : 0.3f);
    set_lamp_glow(car, ModelLamp::reverselight, glow_of(reverseLights, 1.0f, 0.0f));
}

void CarController::roll_over_reset() {
    Rigidbody* body = rigid.get();
    if (!body || speed >= 5 || body->is_kinematic) return;
    Transform& t = transform();
    const float dt = engine().time().delta_time();
    auto set_upright = [&] {
        t.set_position_and_rotation(t.position() + Vec3{0, kResetLift, 0}, Quat::identity());
    };
    const Vec3 angles = t.euler_angles();
    for (float a : {angles.z, angles.x}) {
        if (!tipped(a)) continue;
        resetTime += dt;
        if (resetTime > kUpsideDownSeconds) {
            set_upright();
            resetTime = 0;
            return;
        }
    }
    // On the highway a car facing across or back down the road is put straight at once.
    if (highwayMode && tipped(angles.y)) set_upright();
}

void CarController::on_collision_enter(const Collision& collision) {
    if (collision.contacts.empty() || crashClips.empty()) return;
    if (collision.relative_velocity.length() <= float(collisionForceLimit)) return;
    const Collider* own = collision.contacts.front().this_collider;
    const Transform* parent = transform().parent();
    if (own && parent && &own->game_object() == &parent->game_object()) return;
    const int pick = engine().random().range(0, int(crashClips.size()) - 1);
    CarSounds::play_once(game_object(), crashClips[std::size_t(pick)], "crashSound", 1);
}

namespace {

// A loose wheel: a convex hull of a short cylinder whose axle is the object's x axis.
void give_wheel_body(GameObject& wheel, float radius) {
    TriangleMesh mesh;
    const float width = radius * 0.6f;
    primitive_mesh("cylinder", {2 * radius, width, 2 * radius}, 12, mesh);
    for (Vec3& v : mesh.vertices) std::swap(v.x, v.y);
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
        std::swap(mesh.triangles[i + 1], mesh.triangles[i + 2]);  // the swap mirrored them
    MeshCollider& c = wheel.add_component<MeshCollider>();
    c.convex = true;
    c.set_mesh(std::move(mesh.vertices), std::move(mesh.triangles));
    Rigidbody& body = wheel.add_component<Rigidbody>();
    body.mass = kLooseWheelMass;
    // A wheel at road speed spins at tens of radians a second.
    body.max_angular_velocity = kLooseWheelSpin;
}

WheelVisual* visual_of(GameObject& vehicle, const WheelCollider* wheel) {
    std::vector<WheelVisual*> visuals;
    vehicle.get_components_in_children<WheelVisual>(visuals, true);
    for (WheelVisual* v : visuals)
        if (v->wheel.get() == wheel) return v;
    return nullptr;
}

// A loose copy of a front wheel's visual with its own body, ready to fly off. Until then it
// waits far below the road, locked in place: a hidden body would be built again, mesh and
// all, on the crash frame.
GameObject* loose_wheel(Engine& engine, GameObject& visual, float radius, float side) {
    GameObject* copy = engine.instantiate(visual);
    if (!copy) return nullptr;
    // The copy is debris: it follows no wheel.
    if (WheelVisual* follower = copy->get_component<WheelVisual>()) engine.destroy(*follower);
    copy->transform().set_parent(nullptr);
    copy->transform().set_position_and_rotation(kParked + Vec3{side, 0, 0}, Quat::identity());
    copy->transform().set_local_scale(Vec3::one());
    give_wheel_body(*copy, radius);
    copy->get_component<Rigidbody>()->set_constraints(RigidbodyConstraints::FreezeAll);
    return copy;
}

float scaled_radius(const WheelCollider& wheel) {
    return wheel.radius * wheel.transform().lossy_scale().y;
}

}  // namespace

void CarController::throw_with_car(Rigidbody& wheel_body, const Transform& at,
                                   const WheelCollider& wheel) const {
    const Rigidbody* car = rigid.get();
    if (!car) return;
    wheel_body.set_velocity(car->get_point_velocity(at.position()));
    constexpr float kRpmToRadians = 2 * kPi / 60;
    // Rolling forward turns a wheel about the car's right axis (the collider's, whichever
    // way the visual faces).
    wheel_body.set_angular_velocity(wheel.transform().right() * (wheel.rpm() * kRpmToRadians) +
                                    car->angular_velocity());
}

// Left, right: each front wheel is thrown out to its own side.
const std::array<float, 2> CarController::pushes_ = {-kThrowAcceleration, kThrowAcceleration};

std::array<WheelCollider*, 2> CarController::front_wheels() const {
    return {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get()};
}

void CarController::prepare_sounds() {
    CarSounds::prepare_once(game_object(), engineStartClip, "engineStartSound");
    for (const Asset& clip : gearShiftingClips)
        CarSounds::prepare_once(game_object(), clip, "gearShiftingSound");
    for (const Asset& clip : crashClips) CarSounds::prepare_once(game_object(), clip, "crashSound");
}

// Built with the vehicle, so that the crash itself builds no mesh, collider or body mid-run.
void CarController::prepare_wreck() {
    if (!highway_scene_ && !highwayMode) return;  // only a highway run ends in a crash
    const std::array<WheelCollider*, 2> fronts = front_wheels();
    for (std::size_t i = 0; i < fronts.size(); ++i) {
        WheelVisual* visual = fronts[i] ? visual_of(game_object(), fronts[i]) : nullptr;
        front_visuals_[i] = Ref<WheelVisual>(visual);
        if (visual)
            loose_wheels_[i] = Ref<GameObject>(loose_wheel(engine(), visual->game_object(),
                                                           scaled_radius(*fronts[i]), pushes_[i]));
    }
}

void CarController::on_destroy() {
    // Wheels that never flew off go with their vehicle.
    for (Ref<GameObject>& wheel : loose_wheels_)
        if (wheel) engine().destroy(*wheel);
}

void CarController::Crashed() {
    if (crashed_) return;
    crashed_ = true;
    const std::array<WheelCollider*, 2> fronts = front_wheels();
    for (std::size_t i = 0; i < fronts.size(); ++i) {
        WheelCollider* wheel = fronts[i];
        if (!wheel) continue;
        WheelVisual* visual = front_visuals_[i].get();
        if (!visual) visual = visual_of(game_object(), wheel);
        if (visual) {
            GameObject& original = visual->game_object();
            GameObject* copy = loose_wheels_[i].get();
            if (!copy) copy = loose_wheel(engine(), original, scaled_radius(*wheel), pushes_[i]);
            if (copy) {
                copy->transform().set_position_and_rotation(original.transform().position(),
                                                            original.transform().rotation());
                Rigidbody& body = *copy->get_component<Rigidbody>();
                body.set_constraints(RigidbodyConstraints::None);
                // It leaves with the speed it had on the car, still turning: a wheel that
                // started from rest would hang in the air where the car hit.
                throw_with_car(body, original.transform(), *wheel);
                body.add_relative_force({pushes_[i], 0, 0}, ForceMode::Acceleration);
            }
            loose_wheels_[i] = {};
            original.set_active(false);
        }
        engine().destroy(*wheel);
    }
    // The refs go stale with the components; clear them now so this step already sees
    // no front wheels.
    FrontLeftWheelCollider = {};
    FrontRightWheelCollider = {};
}

}  // namespace vw
