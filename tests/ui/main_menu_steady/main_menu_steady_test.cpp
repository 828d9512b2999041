// The main menu left open allocates nothing per frame: the coin labels, the best runs and
// the daily reward's countdown (which changes every second) are kept up to date in place;
// so does the garage, whose shop and list follow the vehicle on show every frame.
#include <gtest/gtest.h>

#include "platform/store/preferences.hpp"
#include "platform/ui/text.hpp"
#include "support/alloc_counter.hpp"
#include "support/test_world.hpp"
#include "ui/daily_reward.hpp"

namespace vw {
namespace {

TEST(MainMenuSteady, AnOpenMenuWithTheRewardCountingDownAllocatesNothing) {
    test::TestWorld w;
    w.prefs().set_int("PlayerCoins", 2500);
    ASSERT_TRUE(w.load_scene("Startup"));
    w.step(3);
    ASSERT_EQ(w.engine().active_scene_name(), "MainMenu");
    ASSERT_TRUE(w.click("Menu/MainMenuPanel/DailyReward"));  // claimed: the countdown runs
    // Past the services' first seconds too: the ads finish loading and the promotion
    // carousel opens (and builds its pages) once, about two seconds after start-up.
    w.step(300);
    const std::string before = w.component<Text>("Menu/MainMenuPanel/DailyReward/Countdown").text;

    // The countdown follows the wall clock, which a headless run outpaces: the claim is
    // moved back a second at a time instead, for three new countdown texts.
    auto& reward = w.component<DailyReward>("Menu/MainMenuPanel/DailyReward");
    long long allocations = 0;
    {
        alloc::Counting counting;
        for (int s = 0; s < 3; ++s) {
            reward.lastRewarded -= 10'000'000;
            w.step(50);
        }
        allocations = counting.allocations();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_NE(w.component<Text>("Menu/MainMenuPanel/DailyReward/Countdown").text, before);
}

TEST(MainMenuSteady, AnOpenGarageAllocatesNothing) {
    test::TestWorld w;
    w.prefs().set_int("PlayerCoins", 2500);
    ASSERT_TRUE(w.load_scene("Startup"));
    w.step(3);
    ASSERT_TRUE(w.click("Menu/PlayBtn"));
    ASSERT_TRUE(w.click("Menu/GameModesPanel/Mode0"));
    ASSERT_TRUE(w.click("Menu/HighwayStagesPanel/Town_Highway"));
    ASSERT_TRUE(w.click("Menu/VehicleMenu/AllVehicles/Row1"));  // one to buy, on show
    w.step(600);
    alloc::Counting counting;
    w.step(100);
    EXPECT_EQ(counting.allocations(), 0);
}

}  // namespace
}  // namespace vw
