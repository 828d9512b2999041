/*
 * Times a repeating reward against the local clock and keeps the last claim and the next day in
 * the preferences. start() loads the stored claim, and update() then works out the remaining wait
 * each frame and refreshes the countdown text and button picture. A claim through GetReward()
 * stores the present time, moves the day on and closes the reward again. Both lastRewarded and
 * now_ticks() count the same 100 ns local-time ticks, so their difference is the time waited.
 */
#include "ui/daily_reward.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "state/profile.hpp"
#include "state/profile_keys.hpp"

namespace vw {

VW_COMPONENT(DailyReward) {
    using D = DailyReward;
    t.field("secondsToWait", &D::secondsToWait).unit("s").range(0, 1e9);
    t.field("canGetReward", &D::canGetReward).state();
    t.field("displayText", &D::displayText);
    t.field("DayText", &D::DayText);
    t.field("milisecToWait", &D::milisecToWait).state();
    t.field("secondsLeft", &D::secondsLeft).state();
    t.field("AvailableSprite", &D::AvailableSprite);
    t.field("NtAvailaableSprite", &D::NtAvailaableSprite);
    t.field("MenurewardBtn", &D::MenurewardBtn);
    t.op("GetReward", &D::GetReward);
    t.op("UpdateDay", &D::UpdateDay);
    t.op("Reward", &D::Reward);
}

namespace {
constexpr int kDays = 7;
constexpr std::uint64_t kTicksPerSecond = 10'000'000;
// From the start of year 1 to the start of 1970, in ticks.
constexpr std::uint64_t kTicksTo1970 = 621'355'968'000'000'000ull;

// The day whose reward is claimed next; a value outside the cycle starts it over.
int stored_day(const Preferences& prefs) {
    // Stored days run from 0 to 6; 7 or -1 reads as 0, which the label shows as "Day 1".
    const int day = prefs.get_int(profile::day);
    return day >= 0 && day < kDays ? day : 0;
}
}  // namespace

std::uint64_t DailyReward::now_ticks() {
    const std::int64_t since_1970_us = engine().time().calendar_us();
    const std::time_t now = std::time_t(since_1970_us / Time::kMicros);
    std::tm local{};
    localtime_r(&now, &local);
    // Microseconds times 10 give ticks, and the zone's offset is added in ticks too: one hour east
    // of UTC adds 3600 * 10,000,000.
    return kTicksTo1970 + std::uint64_t(since_1970_us * 10 + std::int64_t(local.tm_gmtoff) *
                                                                 std::int64_t(kTicksPerSecond));
}

std::string DailyReward::countdown(float seconds_left) {
    // Whole hours come off first, then minutes, and the rest is seconds: 18187 gives 5 h, leaves
    // 187, then 3 min and 7 s.
    const int h = int(seconds_left) / 3600;
    seconds_left -= float(h * 3600);
    const int m = int(seconds_left) / 60;
    const float s = std::fmod(seconds_left, 60.0f);
    char text[40];
    std::snprintf(text, sizeof text, "%02dh %02dm %02ds", h, m, int(std::lround(s)));
    return text;
}

void DailyReward::start() {
    UpdateDay();
    const std::string stored = engine().prefs().get_string(profile::LastRewarded);
    if (!stored.empty()) {
        if (const auto parsed = profile::parse_stored_time(stored)) {
            lastRewarded = *parsed;
        } else {
            // Only this component writes the key; anything else counts as no claim yet.
            engine().log().error(cat(game_object().path(), "/DailyReward: LastRewarded \"", stored,
                                     "\" is not a claim time; the reward is due"));
        }
    }
    // A claim stored later than the clock now (the clock was turned back): the wait starts
    // again from now instead of making the reward due at once, which would let the clock's
    // setting hand out rewards on demand.
    if (const std::uint64_t now = now_ticks(); lastRewarded > now) {
        engine().log().info(
            cat(game_object().path(), "/DailyReward: last claim is in the future; waiting again"));
        // Both the field and the stored key take the new time, so the next start does not meet the
        // future claim again.
        lastRewarded = now;
        engine().prefs().set_string(profile::LastRewarded, profile::format_stored_time(now));
    }
    // Needs lastRewarded settled by the steps above, as the subtraction inside is unsigned and a
    // later claim would wrap to a huge elapsed time.
    canGetReward = CanGetReward();
    UpdateDay();
}

// Refreshes the timing fields as well as answering. With a wait of 10 s and 4 s gone, secondsLeft
// is (10000 - 4000) / 1000 = 6. Before the first claim lastRewarded is 0, so the elapsed time
// spans centuries and the reward is due. At exactly 0 it is still waiting.
bool DailyReward::CanGetReward() {
    difference = now_ticks() - lastRewarded;
    milisec = difference / 10'000;
    // Multiplied as float, because a large wait in milliseconds would not fit an int.
    milisecToWait = float(secondsToWait) * 1000.0f;
    secondsLeft = (milisecToWait - float(milisec)) / 1000.0f;
    return secondsLeft < 0;
}

void DailyReward::update() {
    canGetReward = CanGetReward();
    Text* label = displayText.get();
    if (canGetReward) {
        if (label && label->text != "TAP TO OPEN") label->text = "TAP TO OPEN";
    } else if (label) {
        label->text = countdown(secondsLeft);
    }
    show_button(canGetReward);
}

void DailyReward::GetReward() {
    if (!canGetReward) return;
    Preferences& prefs = engine().prefs();
    const int day = stored_day(prefs);
    // Runs while the stored day is still the one being claimed; the key moves on only afterwards.
    Reward(day);
    lastRewarded = now_ticks();
    prefs.set_string(profile::LastRewarded, profile::format_stored_time(lastRewarded));
    // Day 6 wraps to 0, so the cycle repeats after the seventh claim.
    prefs.set_int(profile::day, day + 1 >= kDays ? 0 : day + 1);
    // Closed at once, not at the next update(), so a second press in the same frame claims
    // nothing.
    canGetReward = false;
    UpdateDay();
    engine().log().info("We got our 'Daily' Reward!");
}

void DailyReward::Reward(int day) {
    engine().log().info(cat("given rewarded :", day));
    UpdateDay();
}

void DailyReward::UpdateDay() {
    if (Text* label = DayText.get()) label->text = cat("Day ", stored_day(engine().prefs()) + 1);
    show_button(canGetReward);
}

void DailyReward::show_button(bool available) {
    if (Image* button = MenurewardBtn.get())
        button->sprite = available ? AvailableSprite : NtAvailaableSprite;
}

}  // namespace vw
