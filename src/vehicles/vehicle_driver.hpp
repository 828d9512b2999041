#pragma once
// What a vehicle's parts read of whichever controller drives it: a car's, a tracked
// vehicle's, a helicopter's or the arena's computer driver's. The exhaust follows its
// throttle, the stuck check its throttle and whether it may drive, and the garage's preview
// hides a pilot's readouts.
namespace vw {

class VehicleDriver {
  public:
    virtual float motor_input() const = 0;  // -1..1, as the controller's motorInput
    virtual bool can_control() const = 0;
    // Only a helicopter draws readouts of its own over the screen.
    virtual void hide_readouts() {}

  protected:
    ~VehicleDriver() = default;
};

}  // namespace vw
