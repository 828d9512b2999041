#include "ui/daily_reward_gift.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile_keys.hpp"
#include "ui/daily_reward.hpp"

namespace vw {

VW_COMPONENT(DailyRewardGift) {
    t.field("reward", &DailyRewardGift::reward);
    t.field("coins", &DailyRewardGift::coins);
    t.op("Give", &DailyRewardGift::Give);
}

void DailyRewardGift::Give() {
    DailyReward* daily = reward.get();
    if (!daily) {
        engine().log().error(cat(game_object().path(), "/DailyRewardGift.reward is not set"));
        return;
    }
    if (!daily->canGetReward) return;
    Preferences& prefs = engine().prefs();
    int day = prefs.get_int(profile::day);
    if (day < 0 || day > 6) day = 0;  // as the claim counts it
    if (std::size_t(day) >= coins.size()) return;
    prefs.set_int(profile::PlayerCoins,
                  prefs.get_int(profile::PlayerCoins) + coins[std::size_t(day)]);
}

}  // namespace vw
