#pragma once
// Gear shifting of the wheeled vehicle: automatic by speed, or manual by two shift buttons.
// A change takes 0.35 s, during which the engine drives no wheel.
namespace vw {

class CarController;

// Once per frame while the driver has control.
void shift_gears(CarController& car);
// Starts a timed change to `gear` (clamped to the vehicle's gears).
void change_gear(CarController& car, int gear);

inline constexpr float kGearChangeSeconds = 0.35f;

}  // namespace vw
