#include "platform/core/random.hpp"

#include <utility>

namespace vw {

int Random::range(int min, int max) {
    if (min > max) std::swap(min, max);
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = gen_();
    while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::range(float min, float max) {
    if (min > max) std::swap(min, max);
    // 24 random bits over [0, 1] with both ends reachable.
    double u = static_cast<double>(gen_() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(min + (max - min) * u);
}

}  // namespace vw
