#pragma once
// Random driving between stretches of the autopilot (--wander SEED, with --autopilot): in
// turns of `phase` seconds the autopilot drives, then the wanderer holds random throttle,
// brake, steering and boost for a few tenths to a few seconds each, as a careless player
// would, wherever that leads. While a run is over the autopilot has the wheel, so that it
// restarts the run. The same seed drives the same way.
#include <cstdint>
#include <random>

namespace vw {

class Host;

class Wander {
  public:
    explicit Wander(std::uint64_t seed, double phase = 20) : rng_(seed), phase_(phase) {}

    // Before each frame.
    void act(Host& host);
    double random_seconds() const { return random_seconds_; }

  private:
    bool run_over(Host& host) const;
    void pick(Host& host);

    std::mt19937_64 rng_;
    double phase_;
    double next_pick_ = 0;
    double random_seconds_ = 0;  // game time driven at random so far
    bool wandering_ = false;
};

}  // namespace vw
