#pragma once
// Whether the player's vehicle is still in the world (--soak, and the map tests): every few
// frames a ray goes straight down from it, and a vehicle with nothing solid under it, or far
// below every map's lowest floor, has fallen out. Each vehicle counts once.
#include <cstdint>
#include <string>

#include "platform/core/handle.hpp"

namespace vw {

class GameObject;
class Host;

class GroundWatch {
  public:
    void frame_ran(Host& host);

    int falls() const { return falls_; }
    // Where and when the first fall was seen; empty without one.
    const std::string& first_fall() const { return first_fall_; }
    // The lowest height of the vehicle, and of its clearance over what is under it, seen.
    float lowest_y() const { return lowest_y_; }
    std::int64_t checks() const { return checks_; }

    static constexpr float kWorldFloor = -200;  // m: every map's floor lies above this
    static constexpr float kRayLength = 2000;   // m: every map's ground lies within this below

  private:
    std::int64_t frames_ = 0;
    std::int64_t checks_ = 0;
    int falls_ = 0;
    float lowest_y_ = 1e9f;
    std::string first_fall_;
    Ref<GameObject> counted_;  // the vehicle already counted as fallen
};

}  // namespace vw
