#include "vehicles/car_gearbox.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "vehicles/car_controller.hpp"
#include "vehicles/car_sounds.hpp"

namespace vw {

namespace {

Sequence gear_change(CarController* car, int gear) {
    car->changingGear = true;
    if (!car->gearShiftingClips.empty()) {
        const std::size_t n = car->gearShiftingClips.size();
        const std::size_t pick =
            std::min(n - 1, std::size_t(car->engine().random().range(0, int(n))));
        CarSounds::play_once(car->game_object(), car->gearShiftingClips[pick], "gearShiftingSound",
                             0.2f);
    }
    co_await wait(kGearChangeSeconds);
    car->changingGear = false;
    car->currentGear = gear;
}

float gear_speed(const CarController& car, int gear) {
    if (gear < 0 || std::size_t(gear) >= car.gearSpeed.size()) return 1e9f;
    return car.gearSpeed[std::size_t(gear)];
}

void automatic(CarController& car) {
    WheelCollider* rear_left = car.RearLeftWheelCollider.get();
    const bool rolling_forward = !rear_left || rear_left->rpm() >= 0;
    if (car.currentGear < car.totalGears - 1 && !car.changingGear &&
        car.speed > gear_speed(car, car.currentGear + 1) && rolling_forward)
        change_gear(car, car.currentGear + 1);
    // Slowed right down in a high gear: drop to the highest gear the speed still allows.
    if (car.currentGear >= 1 && car.engineRPM < car.minEngineRPM + 1000 && !car.changingGear) {
        for (int i = 0; i < car.totalGears; ++i)
            if (car.speed > gear_speed(car, i)) change_gear(car, i);
    }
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
    gear = std::clamp(gear, 0, std::max(0, car.totalGears - 1));
    car.start_sequence("GearChange", gear_change(&car, gear));
}

}  // namespace vw
