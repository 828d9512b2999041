#pragma once
// The game's one random generator, seedable for deterministic runs. Both ends of every
// range are included.
#include <cstdint>
#include <random>

namespace vw {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }

    // min..max, both included; a reversed range is swapped.
    int range(int min, int max);
    float range(float min, float max);
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace vw
