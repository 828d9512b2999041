// The wheeled vehicle's body: lights, righting after a roll-over, crash sounds and the crash
// effect that throws the front wheels off.
#include <algorithm>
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
#include "vehicles/wheel_visual.hpp"

namespace vw {

namespace {
constexpr float kUpsideDownSeconds = 3;
constexpr float kResetLift = 3;  // metres the car is lifted when set back on its wheels
constexpr float kThrowAcceleration = 100;
constexpr float kLooseWheelMass = 20;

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
    wheel.add_component<Rigidbody>().mass = kLooseWheelMass;
}

WheelVisual* visual_of(GameObject& vehicle, const WheelCollider* wheel) {
    std::vector<WheelVisual*> visuals;
    vehicle.get_components_in_children<WheelVisual>(visuals, true);
    for (WheelVisual* v : visuals)
        if (v->wheel.get() == wheel) return v;
    return nullptr;
}

}  // namespace

void CarController::Crashed() {
    if (crashed_) return;
    crashed_ = true;
    const std::pair<WheelCollider*, float> fronts[] = {
        {FrontLeftWheelCollider.get(), -kThrowAcceleration},
        {FrontRightWheelCollider.get(), kThrowAcceleration}};
    for (auto [wheel, push] : fronts) {
        if (!wheel) continue;
        const float radius = wheel->radius * wheel->transform().lossy_scale().y;
        if (WheelVisual* visual = visual_of(game_object(), wheel)) {
            GameObject& original = visual->game_object();
            const Vec3 at = original.transform().position();
            const Quat turn = original.transform().rotation();
            GameObject* copy = engine().instantiate(original);
            if (copy) {
                // The copy is debris now: it follows no wheel.
                if (WheelVisual* follower = copy->get_component<WheelVisual>())
                    engine().destroy(*follower);
                copy->transform().set_parent(nullptr);
                copy->transform().set_position_and_rotation(at, turn);
                copy->transform().set_local_scale(Vec3::one());
                give_wheel_body(*copy, radius);
                copy->get_component<Rigidbody>()->add_relative_force({push, 0, 0},
                                                                     ForceMode::Acceleration);
            }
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
