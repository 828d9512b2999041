/*
 * The reference wheel's suspension is measured with a ray cast down from its centre: a hit puts
 * the sledge on the ground, a miss hangs it at full travel. The wheels are gathered once in start,
 * and update then places the sledge and sets the brake torque again on that fixed list. Debug
 * lines are drawn only after a hit and move nothing.
 */
#include "modes/chopper_sledge.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace vw {

VW_COMPONENT(ChopperSledge) {
    t.field("col", &ChopperSledge::col);
    t.field("sledge", &ChopperSledge::sledge);
    t.field("allColliders", &ChopperSledge::allColliders).state();
    t.op("SledgeAlign", &ChopperSledge::SledgeAlign);
    t.op("Brake", &ChopperSledge::Brake);
}

namespace {
constexpr float kForceScale = 1.0f / 8000;  // metres of debug line per newton of load
}  // namespace

void ChopperSledge::start() {
    // Wheels added later are not braked: the set is the helicopter's as it was made.
    std::vector<WheelCollider*> wheels;
    game_object().get_components_in_children<WheelCollider>(wheels, true);
    allColliders.assign(wheels.begin(), wheels.end());
}

void ChopperSledge::update() {
    SledgeAlign();
    Brake();
}

void ChopperSledge::SledgeAlign() {
    const WheelCollider* wheel = col.get();
    GameObject* skids = sledge.get();
    PhysicsWorld* world = engine().physics();
    if (!wheel || !skids || !world) return;
    const Transform& at = wheel->transform();
    const float scale = transform().local_scale().y;
    const Vec3 centre = at.transform_point(wheel->center);
    const Vec3 up = at.up();
    const float radius = wheel->radius * scale;
    // The ray starts at the wheel's centre, so it has to cover the suspension travel and the
    // radius: 0.3 m and 0.5 m at scale 2 give 1.6 m.
    const float reach = (wheel->suspension_distance + wheel->radius) * scale;
    RaycastHit hit;
    if (world->raycast(centre, -up, reach, kDefaultRaycastLayers, hit)) {
        skids->transform().set_position(hit.point + up * radius);
        draw_contact(*wheel, radius);
    } else {
        // Meets the hit case without a jump: ground found at the full 1.6 m, raised by the scaled
        // radius of 1.0 m, is 0.6 m below the centre, just as 0.3 m of travel at scale 2 is here.
        skids->transform().set_position(centre - up * (wheel->suspension_distance * scale));
    }
}

void ChopperSledge::draw_contact(const WheelCollider& wheel, float radius) const {
    DebugLines& lines = engine().physics()->debug_lines();
    WheelHit contact;
    if (!lines.enabled() || !wheel.get_ground_hit(contact)) return;
    const Transform& at = wheel.transform();
    const float height = at.inverse_transform_point(contact.point).y;
    const bool travelling = (-height - radius) / wheel.suspension_distance > 0;
    lines.ray(contact.point, at.up() * (contact.force * kForceScale),
              travelling ? Color{1, 1, 1, 1} : Color{1, 0, 1, 1});
    lines.ray(contact.point, -at.forward() * contact.forward_slip, Color{0, 1, 0, 1});
    lines.ray(contact.point, -at.right() * contact.sideways_slip, Color{1, 0, 0, 1});
}

void ChopperSledge::Brake() {
    // A handle that no longer yields a wheel is passed over.
    for (const Ref<WheelCollider>& w : allColliders)
        if (WheelCollider* wheel = w.get()) wheel->brake_torque = kBrakeTorque;
}

}  // namespace vw
