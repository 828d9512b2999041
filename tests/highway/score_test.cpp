// Coins of a run: over-speed streaks, pick-ups with their labels, the prize box, and the
// credit to the profile.
#include <cmath>

#include "platform/store/preferences.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/text.hpp"
#include "run_fixture.hpp"

namespace vw::test {
namespace {

// The display samples the run every 0.14 s, from the run's creation: frames 7, 14, ...
constexpr int kTick = 7;

TEST(RunOverSpeed, AStreakOf12Point6Shows13WhileFastAndBanks12WhenItEnds) {
    struct Case {
        float mps_after;  // velocity over the next sampling interval
        const char* bar_text;
        int banked;
        bool bar_on;
    };
    // 20 m/s is speed 60; 10 m/s is speed 30, below the threshold.
    for (Case c : {Case{20, "13", 0, true}, Case{10, "0", 12, false}}) {
        RunWorld run;
        run.drive(20, kTick);
        ASSERT_FLOAT_EQ(run.handler().speed, 60);
        // The sampled speed stays above 50 until the next sample: 7 frames add 1.4.
        run.handler().overSpeedCoins = 11.2f;
        run.drive(c.mps_after, kTick);
        SCOPED_TRACE(c.mps_after);
        EXPECT_NEAR(run.handler().overSpeedCoins, 12.6f, 1e-4f);
        EXPECT_EQ(run.ui("Gameplay/OverSpeed/Value").get_component<Text>()->text, c.bar_text);
        EXPECT_EQ(run.handler().totalCoins, c.banked);
        EXPECT_EQ(run.ui("Gameplay/OverSpeed").get_component<Animator>()->get_bool("BarEnabled"),
                  c.bar_on);
        if (c.banked == 0) continue;
        run.drive(c.mps_after, 10 * kTick);  // later slow samples bank nothing more
        EXPECT_EQ(run.handler().overSpeedCoins, 0.0f);
        EXPECT_EQ(run.handler().totalCoins, c.banked);
    }
}

TEST(RunOverSpeed, AnArenaRunNeverAccruesAFreeRideDoes) {
    for (GameType mode : {GameType::arenaMode, GameType::freeRoamMode, GameType::highwayMode}) {
        RunWorld run(mode);
        run.drive_seconds(20, 1);
        if (mode == GameType::arenaMode)
            EXPECT_EQ(run.handler().overSpeedCoins, 0.0f);
        else  // from the first sample (frame 7) on: 43 frames of 0.2
            EXPECT_NEAR(run.handler().overSpeedCoins, 8.6f, 1e-3f) << int(mode);
    }
}

TEST(RunPickUps, CoinsAddTheirValueWithALabelThatRemovesItself) {
    struct Case {
        const char* tag;
        int coins;
    };
    for (Case c : {Case{"TwentyFiveCoins", 25}, Case{"FiftyCoins", 50}, Case{"HundredCoins", 100},
                   Case{"FiveHundredCoins", 500}}) {
        RunWorld run;
        run.stand(1);
        GameObject& coin = run.box("Coin", {0, 0, 0}, {1, 1, 1}, "Default", c.tag, true);
        run.stand(1);
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(run.handler().totalCoins, c.coins);
        EXPECT_FALSE(coin.active_self());
        EXPECT_EQ(run.car_children_named("coins"), 1);
        EXPECT_EQ(run.labels(), std::vector<std::string>{std::to_string(c.coins)});
        EXPECT_EQ(run.ui("Gameplay/Coins").get_component<Text>()->text, std::to_string(c.coins));
        run.stand(55);
        EXPECT_TRUE(run.labels().empty());
    }
}

TEST(RunPrize, TheTablePaysByBand) {
    struct Case {
        int lucky, prize;
    };
    for (Case c : {Case{0, 1000}, Case{39, 1000}, Case{40, 2500}, Case{69, 2500}, Case{70, 5000},
                   Case{84, 5000}, Case{85, 7500}, Case{91, 7500}, Case{92, 10000}, Case{96, 10000},
                   Case{97, 20000}, Case{99, 20000}})
        EXPECT_EQ(PlayerHandler::prize_for(c.lucky), c.prize) << c.lucky;
}

TEST(RunPrize, TheBoxPaysItsDrawAndEndsTheRunWonWithoutTheGameOverPanel) {
    RunWorld run(GameType::arenaMode);
    run.expect_error("no MagicBox");  // the box's own display comes with the arena
    run.stand(1);
    GameObject& box = run.box("Prize", {0, 0, 0}, {1, 1, 1}, "Default", "MagicBox", true);
    run.stand(1);
    PlayerHandler& h = run.handler();
    EXPECT_GE(h.luckyNumber, 0);
    EXPECT_LE(h.luckyNumber, 99);
    EXPECT_EQ(h.totalCoins, PlayerHandler::prize_for(h.luckyNumber));
    EXPECT_FALSE(box.active_self());
    EXPECT_TRUE(h.gameover);
    run.stand(170);
    EXPECT_EQ(run.world().prefs().get_int("PlayerCoins"), h.totalCoins);
    EXPECT_FALSE(run.world().find("InGameUI/GameOver"));
    EXPECT_FALSE(run.world().find("InGameUI/Loose"));
}

TEST(RunPrize, ADeadZoneEndsTheRunLost) {
    RunWorld run;
    run.stand(1);
    run.box("Zone", {0, 0, 0}, {1, 1, 1}, "Default", "DeadZone", true);
    run.stand(1);
    EXPECT_TRUE(run.handler().gameover);
    run.stand(170);
    EXPECT_TRUE(run.world().find("InGameUI/GameOver"));
}

TEST(RunCredit, WholeCoinsThenTheStreakTruncatedAndAddedAgainOnEveryCall) {
    RunWorld run;
    Preferences& prefs = run.world().prefs();
    prefs.set_int("PlayerCoins", 100);
    run.handler().totalCoins = 50;
    run.handler().overSpeedCoins = 12.9f;
    run.handler().GiveCoinsToPlayer();
    EXPECT_EQ(prefs.get_int("PlayerCoins"), 162);
    run.handler().GiveCoinsToPlayer();  // the in-game menu may credit the same run again
    EXPECT_EQ(prefs.get_int("PlayerCoins"), 224);
}

}  // namespace
}  // namespace vw::test
