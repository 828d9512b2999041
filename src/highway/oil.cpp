#include "highway/oil.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "vehicles/skidmarks.hpp"

namespace vw {

VW_COMPONENT(Oil) {
    t.field("wheelColliders", &Oil::wheelColliders).state();
    t.field("targetSlip", &Oil::targetSlip);
    t.field("defaultSlips", &Oil::defaultSlips).state();
    t.field("frictionCurves", &Oil::frictionCurves).state();
    t.field("skidmarks", &Oil::skidmarks);
}

void Oil::awake() {
    // Room for any vehicle's wheels: a patch's first slip mid-run allocates nothing.
    constexpr std::size_t kWheels = 16;
    wheelColliders.reserve(kWheels);
    defaultSlips.reserve(kWheels);
    frictionCurves.reserve(kWheels);
    scratch_wheels_.reserve(kWheels);
    scratch_marks_.reserve(kWheels);
}

void Oil::on_trigger_enter(Collider& other) {
    if (other.game_object().layer() != engine().layers().index_of("Vehicle")) return;
    // A second entry while still slipping starts the 2 s afresh but keeps the grip saved
    // by the first: saving the lowered grip would leave the car on oil for good.
    const bool save_grip = !is_running("Slip");
    stop_sequences("Slip");
    start_sequence("Slip", Slip(save_grip));
}

void Oil::set_oil_marks(WheelCollider& wheel, bool on) {
    if (SkidMarks* marks = wheel.game_object().get_component<SkidMarks>()) {
        marks->oilMarks = on;
        return;
    }
    // Marks that name their wheel may sit elsewhere on the vehicle.
    std::vector<SkidMarks*>& all = scratch_marks_;
    all.clear();
    wheel.game_object().transform().root().game_object().get_components_in_children<SkidMarks>(all);
    for (SkidMarks* marks : all)
        if (marks->wheel.get() == &wheel) marks->oilMarks = on;
}

Sequence Oil::Slip(bool save_grip) {
    GameObject* player = engine().find_with_tag("Player");
    if (!player) co_return;
    // Filled and used before the first wait only.
    std::vector<WheelCollider*>& wheels = scratch_wheels_;
    wheels.clear();
    player->get_components_in_children<WheelCollider>(wheels);
    if (save_grip || wheels.size() != defaultSlips.size()) {
        wheelColliders.assign(wheels.begin(), wheels.end());
        defaultSlips.assign(wheels.size(), 0);
        frictionCurves.assign(wheels.size(), {});
        for (std::size_t i = 0; i < wheels.size(); ++i)
            defaultSlips[i] = wheels[i]->sideways_friction.stiffness;
    }
    if (Rigidbody* body = player->get_component<Rigidbody>())
        body->add_relative_torque({0, kYaw, 0}, ForceMode::Acceleration);
    for (std::size_t i = 0; i < wheelColliders.size(); ++i) {
        WheelCollider* wheel = wheelColliders[i].get();
        if (!wheel) continue;
        frictionCurves[i] = wheel->sideways_friction;
        frictionCurves[i].stiffness = targetSlip;
        wheel->sideways_friction = frictionCurves[i];
        set_oil_marks(*wheel, true);
    }

    co_await wait(kSlipSeconds);

    for (std::size_t i = 0; i < wheelColliders.size(); ++i) {
        WheelCollider* wheel = wheelColliders[i].get();
        if (!wheel) continue;
        frictionCurves[i].stiffness = defaultSlips[i];
        wheel->sideways_friction = frictionCurves[i];
        set_oil_marks(*wheel, false);
    }
}

}  // namespace vw
