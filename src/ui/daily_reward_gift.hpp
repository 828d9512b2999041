#pragma once
// What each day of the daily reward gives: coins, granted by the reward button just before
// it claims. Bound ahead of DailyReward.GetReward on the same button, it pays only when
// that claim will happen (the reward is due), for the day being claimed.
//
// Its label says what the reward is worth while it is due ("100 COINS TODAY") and what it
// paid once claimed ("+100 COINS PAID").
#include <vector>

#include "platform/core/component.hpp"

namespace vw {

class DailyReward;
class Text;

class DailyRewardGift : public Component {
  public:
    Ref<DailyReward> reward;
    std::vector<int> coins{100, 150, 200, 300, 400, 500, 1000};  // Day 1 .. Day 7
    Ref<Text> paidLabel;                                         // optional
    int lastPaid = 0;  // coins of the last claim made here; 0 before one

    void Give();

    void update() override;

  private:
    int coins_for(int day) const;
    int shown_ = -1;  // what the label says now: coins due, or the negated coins paid
};

}  // namespace vw
