#pragma once
// Gets a player's vehicle going again in free rides and the arena, where nothing else would:
// a vehicle that has not moved two metres in `stuckSeconds` of trying (the pedal down, or
// lying on its side or roof whatever the pedal) is put back at the scene's start point,
// standing still. The roll-over reset of the vehicle controller rights a car that lies still
// on its roof first; this catches a car wedged against a wall or an obstacle, and a car the
// roll-over reset cannot right (rocking on its roof, lying in a gap).
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

namespace vw {

class Rigidbody;
class VehicleDriver;

class StuckReset : public Component {
  public:
    float stuckSeconds = 5;      // s of trying without progress before the vehicle is put back
    float progressMetres = 2;    // moving this far from where it was counts as progress
    float stuckTime = 0;         // s of trying since it last made progress
    int resets = 0;              // times it was put back
    Ref<GameObject> resetPoint;  // its pose is the start point: the scene's spawner

    // Seconds left before the vehicle is put back, while it is stuck; 0 while it is not.
    float seconds_left() const;
    bool stuck() const { return stuckTime > 0; }

    void start() override;
    void update() override;

  private:
    bool trying() const;
    void put_back();

    Ref<Rigidbody> body_;
    Ref<Component> controller_;  // the vehicle controller: its canControl and motorInput
    const VehicleDriver* driver_ = nullptr;  // controller_'s, while it lives
    Vec3 anchor_{};                          // where it was when it last made progress
};

}  // namespace vw
