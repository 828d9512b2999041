/*
 * Checks the rules the profile functions keep on top of the plain key-value preferences: seeding,
 * ownership, coin credit and high scores. Each fixture test starts from newly built preferences,
 * writes keys directly or through a profile function, and reads them back. Several rules depend on
 * whether a key exists rather than on its value.
 */
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile.hpp"
#include "state/profile_keys.hpp"

namespace vw {
namespace {

class ProfileTest : public ::testing::Test {
  protected:
    // Declared before prefs, which is constructed from it; members are built in declaration order.
    Log log;
    Preferences prefs{log};
};

TEST_F(ProfileTest, EmptyProfileReadsDefaults) {
    EXPECT_EQ(prefs.get_int(profile::PlayerCoins), 0);
    EXPECT_EQ(prefs.get_int(profile::CarIndex), 0);
    EXPECT_EQ(prefs.get_string(profile::SceneIndex), "");
    EXPECT_FALSE(profile::owns_car(prefs, 0));
}

// Seeding looks at presence, not value: a stored volume of 0 survives a seed of 1, while the
// missing coins key is created even though its seed is 0.
TEST_F(ProfileTest, SeedingNeverOverwrites) {
    prefs.set_int(profile::PlayerVolume, 0);
    profile::seed_int(prefs, profile::PlayerVolume, 1);
    profile::seed_int(prefs, profile::PlayerCoins, 0);
    EXPECT_EQ(prefs.get_int(profile::PlayerVolume), 0);
    EXPECT_TRUE(prefs.has_key(profile::PlayerCoins));
}

// Car 12 is owned although its key holds 0; car 1 has no key and is not.
TEST_F(ProfileTest, OwnershipIsPresenceOnly) {
    prefs.set_int(profile::owned_car_key(12), 0);
    EXPECT_EQ(profile::owned_car_key(12), "OwnedCarIndex12");
    EXPECT_TRUE(profile::owns_car(prefs, 12));
    EXPECT_FALSE(profile::owns_car(prefs, 1));
    prefs.set_int(profile::owned_mode_key(3), 1);
    EXPECT_TRUE(profile::mode_unlocked(prefs, 3));
}

TEST_F(ProfileTest, RunCoinCredit) {
    struct Case {
        int stored, whole;
        float over_speed;
        int expected;
    } cases[] = {
        {100, 50, 12.9f, 162},             // fractional over-speed coins truncate
        {0, 0, 0.99f, 0},                  //
        {2147483600, 100, 0, 2147483647},  // stops at the top instead of wrapping negative
    };
    // The stored amount is set anew for each case, so credits don't add up across cases. First
    // case: 100 + 50 + 12 (from 12.9) = 162. Last case: 2147483600 + 100 would pass the int
    // maximum, 2147483647.
    for (const Case& c : cases) {
        prefs.set_int(profile::PlayerCoins, c.stored);
        profile::credit_run_coins(prefs, c.whole, c.over_speed);
        EXPECT_EQ(prefs.get_int(profile::PlayerCoins), c.expected) << c.stored << "+" << c.whole;
    }
}

TEST_F(ProfileTest, HighScoreOnlyWhenStrictlyBetter) {
    EXPECT_TRUE(profile::record_high_score(prefs, "Town_Highway", 300));
    EXPECT_FALSE(profile::record_high_score(prefs, "Town_Highway", 300));  // a tie
    EXPECT_FALSE(profile::record_high_score(prefs, "Town_Highway", 200));
    EXPECT_EQ(prefs.get_int("TownHighScoe"), 300);
    // Arena maps to an empty key, so even 999 is refused and nothing is written.
    EXPECT_FALSE(profile::record_high_score(prefs, "Arena", 999));  // no best score kept
    EXPECT_FALSE(prefs.has_key("ArenaHighScoe"));
}

TEST(ProfileKeys, SceneToHighScoreTable) {
    EXPECT_EQ(profile::high_score_key("Town_Highway"), "TownHighScoe");
    EXPECT_EQ(profile::high_score_key("Village_Highway"), "VillageHighScoe");
    EXPECT_EQ(profile::high_score_key("Desert_Highway"), "DesertHighScoe");
    EXPECT_EQ(profile::high_score_key("Jungle_Highway"), "JungleHighScoe");
    EXPECT_EQ(profile::high_score_key("Helicopter"), "HeliHighScoe");
    // An empty key is how the table says that a scene, or an empty name, keeps no best score.
    for (auto none : {"Town_FreeRide", "Village_FreeRide", "Arena", "MainMenu", ""})
        EXPECT_TRUE(profile::high_score_key(none).empty()) << none;
}

}  // namespace
}  // namespace vw
