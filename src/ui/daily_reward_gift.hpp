#pragma once
// What each day of the daily reward gives: coins, granted by the reward button just before
// it claims. Bound ahead of DailyReward.GetReward on the same button, it pays only when
// that claim will happen (the reward is due), for the day being claimed.
#include <vector>

#include "platform/core/component.hpp"

namespace vw {

class DailyReward;

class DailyRewardGift : public Component {
  public:
    Ref<DailyReward> reward;
    std::vector<int> coins{100, 150, 200, 300, 400, 500, 1000};  // Day 1 .. Day 7

    void Give();
};

}  // namespace vw
