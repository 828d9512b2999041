// The game's random numbers: both ends of a range are reachable, a reversed range is the
// same range, and a seed fixes the whole sequence (deterministic headless runs).
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/core/random.hpp"

namespace vw {
namespace {

// Random is drawn from many times over and the results are checked for bounds, coverage and
// repeatability. The seeds are fixed, so a run that passes or fails does so again.
TEST(Random, WholeNumberRangesIncludeBothEnds) {
    struct Case {
        int min, max;
    } cases[] = {
        {0, 1}, {1, 5}, {5, 1}, {-3, 3}, {7, 7}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2}};
    Random r(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        const int lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        // With every draw already in bounds, the count of distinct values proves that each one
        // came up: -3..3 needs 3 + 3 + 1 = 7. The widening to long long keeps the subtraction from
        // overflowing an int on wide ranges.
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(hi) - lo + 1);
    }
}

TEST(Random, FloatRangesStayInsideEitherWayRound) {
    Random r(7);
    // Both start outside the range, so the first draw replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.range(3.0f, -1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // An even spread puts about 20000 * 0.01 / 4 = 50 draws in each end slice.
    EXPECT_LT(lowest, -0.99f);
    EXPECT_GT(highest, 2.99f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    auto draw = [](std::uint64_t seed) {
        Random r(seed);
        std::vector<float> out;
        for (int i = 0; i < 100; ++i) {
            out.push_back(static_cast<float>(r.range(0, 1000)));
            out.push_back(r.value());
        }
        return out;
    };
    EXPECT_EQ(draw(5), draw(5));
    EXPECT_NE(draw(5), draw(6));

    Random reseeded(99);
    // Moves the generator on, so the match below shows that seed() discards earlier progress.
    reseeded.range(0, 10);
    reseeded.seed(5);
    Random fresh(5);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(reseeded.range(0, 1 << 20), fresh.range(0, 1 << 20));
}

}  // namespace
}  // namespace vw
