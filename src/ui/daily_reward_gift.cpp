/*
 * Adds the day's coins to the player's balance and words a label about them. Give() reads the due
 * flag and the stored day but changes neither, so it has to run before DailyReward::GetReward(),
 * which clears the flag and advances the day. update() then turns the state into one signed number
 * and rewrites the label only when that number changes.
 */
#include "ui/daily_reward_gift.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/text.hpp"
#include "state/profile_keys.hpp"
#include "ui/daily_reward.hpp"

namespace vw {

VW_COMPONENT(DailyRewardGift) {
    t.field("reward", &DailyRewardGift::reward);
    t.field("coins", &DailyRewardGift::coins).unit("coins").range(0, 1e9);
    t.field("paidLabel", &DailyRewardGift::paidLabel);
    t.field("lastPaid", &DailyRewardGift::lastPaid).state();
    t.op("Give", &DailyRewardGift::Give);
}

namespace {
int stored_day(const Preferences& prefs) {
    const int day = prefs.get_int(profile::day);
    return day < 0 || day > 6 ? 0 : day;  // as the claim counts it
}
}  // namespace

int DailyRewardGift::coins_for(int day) const {
    // A negative day becomes a huge unsigned value, so it fails the size test too and pays 0, like
    // a day past a shortened list.
    return std::size_t(day) < coins.size() ? coins[std::size_t(day)] : 0;
}

void DailyRewardGift::Give() {
    DailyReward* daily = reward.get();
    if (!daily) {
        engine().log().error(cat(game_object().path(), "/DailyRewardGift.reward is not set"));
        return;
    }
    if (!daily->canGetReward) return;
    Preferences& prefs = engine().prefs();
    const int paid = coins_for(stored_day(prefs));
    // A day worth nothing leaves the balance and lastPaid as they were.
    if (paid <= 0) return;
    prefs.set_int(profile::PlayerCoins, prefs.get_int(profile::PlayerCoins) + paid);
    lastPaid = paid;
}

void DailyRewardGift::update() {
    Text* label = paidLabel.get();
    const DailyReward* daily = reward.get();
    if (!label || !daily) return;
    // Due: what today's claim pays. Claimed on this visit: what it paid. Otherwise nothing
    // to say until the countdown ends.
    int now = 0;
    if (daily->canGetReward)
        now = coins_for(stored_day(engine().prefs()));
    else if (lastPaid > 0)
        now = -lastPaid;
    // One number tells the states apart: 100 while 100 coins are due, -100 once paid, 0 for an
    // empty label.
    if (now == shown_) return;
    shown_ = now;
    if (now > 0)
        label->text = cat(now, " COINS TODAY");
    else if (now < 0)
        label->text = cat("+", -now, " COINS PAID");
    else
        label->text.clear();
}

}  // namespace vw
