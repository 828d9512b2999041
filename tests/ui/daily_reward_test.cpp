// The daily reward: due at first start, the wait after a claim, the seven-day cycle, the
// day's gift, a clock turned back and a stored claim time that is not a number.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"
#include "ui/daily_reward.hpp"

namespace vw {
namespace {

using test::TestWorld;

// A tick is 100 ns, so ten million make one second.
constexpr std::uint64_t kSecond = 10'000'000;  // ticks

// One object carries the texts, the image, the reward and its button, so a single click drives the
// whole claim. Give is listed before GetReward, and the tests expect the coins of the day being
// claimed, not of the one it advances to.
const char* kReward = R"({"objects": [
  {"name": "Reward", "components": [
     {"type": "Image"}, {"type": "Text"},
     {"type": "DailyReward", "displayText": {"ref": "Reward"}, "DayText": {"ref": "Reward/Day"},
      "AvailableSprite": {"asset": "textures/ui/card_glow"},
      "NtAvailaableSprite": {"asset": "textures/ui/card"}, "MenurewardBtn": {"ref": "Reward"}},
     {"type": "DailyRewardGift", "reward": {"ref": "Reward"}, "coins": [10, 20, 30, 40, 50, 60, 70]},
     {"type": "Button", "on_click": [
        {"target": {"ref": "Reward"}, "calls": "DailyRewardGift.Give"},
        {"target": {"ref": "Reward"}, "calls": "DailyReward.GetReward"}]}],
   "children": [{"name": "Day", "components": [{"type": "Text"}]}]}]})";

// Loads the scene over prepared preferences and runs one frame, so a test starts with the reward's
// state already worked out. The pointer d belongs to the scene in w and must not be used after
// another load.
struct Daily {
    TestWorld w;
    DailyReward* d = nullptr;
    template <class Prep>
    explicit Daily(Prep before) {
        // Stored values must be in place before the load, since the component takes its state from
        // them.
        before(w.prefs());
        // The message is evaluated only on failure, so front() is not called on an empty list
        // after a good load.
        EXPECT_TRUE(w.load(kReward)) << w.errors().front();
        w.step();
        d = &w.component<DailyReward>("Reward");
    }
    Daily() : Daily([](Preferences&) {}) {}
    std::string shown() { return w.component<Text>("Reward").text; }
    std::string day() { return w.component<Text>("Reward/Day").text; }
    bool available_look() { return w.component<Image>("Reward").sprite == d->AvailableSprite; }
    // True means the button took the click, not that a reward was paid: it is also true during the
    // wait.
    bool claim() { return w.click("Reward"); }
};

TEST(DailyReward, FirstStartIsDueAndAClaimStartsTheWaitOnTheNextDay) {
    Daily f;
    EXPECT_EQ(f.shown(), "TAP TO OPEN");
    EXPECT_EQ(f.day(), "Day 1");
    EXPECT_TRUE(f.available_look());

    ASSERT_TRUE(f.claim());
    EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 10);  // the gift of Day 1
    // The stored day counts from 0 and the label shows it plus one, so 1 here reads as "Day 2".
    EXPECT_EQ(f.w.prefs().get_int("day"), 1);
    EXPECT_FALSE(f.w.prefs().get_string("LastRewarded").empty());
    f.w.step();
    EXPECT_EQ(f.day(), "Day 2");
    EXPECT_FALSE(f.available_look());
    EXPECT_EQ(f.shown(), "00h 00m 10s");

    // A press while it is not due gives and counts nothing.
    ASSERT_TRUE(f.claim());
    EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 10);
    EXPECT_EQ(f.w.prefs().get_int("day"), 1);

    // Once the wait has passed it is due again.
    f.d->lastRewarded -= 11 * kSecond;
    // Eleven seconds were taken off the claim time, one more than the ten-second wait; the frame
    // lets the component notice.
    f.w.step();
    EXPECT_EQ(f.shown(), "TAP TO OPEN");
    EXPECT_TRUE(f.available_look());
}

// Stored day 6 is shown as "Day 7" and pays the last entry, 70; the next day wraps to 0. The label
// is read without another step, so the claim itself must refresh it.
TEST(DailyReward, TheSeventhDayLeadsBackToTheFirst) {
    Daily f([](Preferences& p) { p.set_int("day", 6); });
    EXPECT_EQ(f.day(), "Day 7");
    ASSERT_TRUE(f.claim());
    EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 70);
    EXPECT_EQ(f.w.prefs().get_int("day"), 0);
    EXPECT_EQ(f.day(), "Day 1");
}

TEST(DailyReward, AClaimStoredInTheFutureWaitsAgainFromNow) {
    // The clock was turned back an hour after the last claim.
    test::TestWorld clock;
    // A separate world supplies the component's own clock, because the stored time has to exist
    // before the tested world loads.
    const std::uint64_t later =
        clock.engine().create_object("Clock").add_component<DailyReward>().now_ticks() +
        3600 * kSecond;
    Daily f([&](Preferences& p) { p.set_string("LastRewarded", std::to_string(later)); });
    EXPECT_FALSE(f.d->canGetReward);
    EXPECT_EQ(f.shown(), "00h 00m 10s");
    // The future time was replaced by an earlier one. Kept as it was, it would have made the wait
    // an hour and ten seconds instead of ten seconds.
    EXPECT_LT(std::stoull(f.w.prefs().get_string("LastRewarded")), later);
    ASSERT_TRUE(f.claim());
    EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), 0);
}

TEST(DailyReward, AStoredClaimThatIsNotANumberIsReportedAndTheRewardIsDue) {
    // A word, trailing letters, a negative number and a value beyond 64 bits. Plain std::stoull
    // would accept "12ab" as 12 and wrap "-5" to a huge number, so those two need stricter
    // parsing.
    for (const char* stored : {"yesterday", "12ab", "-5", "99999999999999999999999"}) {
        SCOPED_TRACE(stored);
        Daily f([&](Preferences& p) { p.set_string("LastRewarded", stored); });
        EXPECT_TRUE(f.d->canGetReward);
        EXPECT_EQ(f.shown(), "TAP TO OPEN");
        ASSERT_FALSE(f.w.logged_errors().empty());
        EXPECT_NE(f.w.logged_errors().front().find("LastRewarded"), std::string::npos);
    }
}

// Hours and minutes are cut to whole numbers and only the seconds are rounded. 18187 is 5 × 3600 +
// 3 × 60 + 7; 59.6 has no full minute, so it reads 60 seconds with the minutes still at 00.
TEST(DailyReward, TheCountdownReadsHoursMinutesAndRoundedSeconds) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{18187, "05h 03m 07s"}, {10, "00h 00m 10s"},    {3600, "01h 00m 00s"},
                 {59.6f, "00h 00m 60s"}, {86399, "23h 59m 59s"}, {0.2f, "00h 00m 00s"}};
    for (const auto& c : cases) EXPECT_EQ(DailyReward::countdown(c.seconds), c.shown) << c.seconds;
}

}  // namespace
}  // namespace vw
