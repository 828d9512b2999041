/*
 * Decides once per frame whether the vehicle should change gear and runs each change as a timed
 * sequence. Automatic and manual shifting both end in change_gear, which clamps the target and
 * starts the sequence. While that waits, changingGear makes the torque code withhold normal drive;
 * the new gear counts only afterwards.
 */
#include "vehicles/car_gearbox.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "vehicles/car_controller.hpp"
#include "vehicles/car_sounds.hpp"
#include "vehicles/drivetrain.hpp"

namespace vw {

namespace {

constexpr float kGearSoundVolume = 0.2f;
// The engine this close above its minimum, the automatic box drops back.
constexpr float kDownshiftMarginRpm = 1000;

// The target gear is fixed when the change starts. Until the wait ends currentGear keeps the old
// value, so engine speed and torque curve still follow the old gear.
Sequence gear_change(CarController* car, int gear) {
    car->changingGear = true;
    if (!car->gearShiftingClips.empty()) {
        const std::size_t n = car->gearShiftingClips.size();
        // The cap keeps the index inside the list even if the draw equals n.
        const std::size_t pick =
            std::min(n - 1, std::size_t(car->engine().random().range(0, int(n))));
        CarSounds::play_once(car->game_object(), car->gearShiftingClips[pick], "gearShiftingSound",
                             kGearSoundVolume);
    }
    co_await wait(kGearChangeSeconds);
    car->changingGear = false;
    car->currentGear = gear;
}

void automatic(CarController& car) {
    // Speed has no sign, so the direction comes from the wheel: a car rolling backwards must not
    // shift up as it gains speed.
    const bool rolling_forward = rpm_of(car.RearLeftWheelCollider) >= 0;
    if (!car.changingGear && rolling_forward &&
        upshift_due(car.gearSpeed, car.currentGear, car.totalGears, car.speed))
        change_gear(car, car.currentGear + 1);
    // Slowed right down in a high gear: drop to the highest gear the speed still allows.
    if (!car.changingGear &&
        lugging(car.currentGear, car.engineRPM, car.minEngineRPM, kDownshiftMarginRpm))
        downshift_to_speed(car.gearSpeed, car.totalGears, car.speed,
                           [&](int gear) { change_gear(car, gear); });
}

void manual(CarController& car) {
    Input& in = car.engine().input();
    if (in.get_button_down(car.gearShiftUpButton) && car.currentGear < car.totalGears - 1 &&
        !car.changingGear)
        change_gear(car, car.currentGear + 1);
    if (in.get_button_down(car.gearShiftDownButton) && car.currentGear > 0)
        change_gear(car, car.currentGear - 1);
}

}  // namespace

void shift_gears(CarController& car) {
    if (car.automaticGear)
        automatic(car);
    else
        manual(car);
}

void change_gear(CarController& car, int gear) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With 6 gears a request for 7 becomes 5.
    gear = std::clamp(gear, 0, std::max(0, car.totalGears - 1));
    car.start_sequence("GearChange", gear_change(&car, gear));
}

}  // namespace vw
