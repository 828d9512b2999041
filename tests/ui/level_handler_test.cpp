// The modes panel's locks on the shipped main menu: the first two modes open from the
// first start, the others behind their price labels until bought.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"
#include "ui/level_handler.hpp"

namespace vw {
namespace {

using test::TestWorld;

struct Modes {
    TestWorld w;
    LevelHandler* levels = nullptr;
    explicit Modes(int coins = 0) {
        w.prefs().set_int("PlayerCoins", coins);
        EXPECT_TRUE(w.load_scene("MainMenu"));
        w.step();
        levels = &w.component<LevelHandler>("Menu");
    }
    bool open(int i) {
        GameObject& mode = *levels->modes[std::size_t(i)];
        // The two modes owned from the start carry no price at all.
        Transform* label = mode.transform().find("Price Label");
        const bool price = label && label->game_object().active_self();
        const bool touch = mode.get_component<Button>()->interactable;
        EXPECT_EQ(price, !touch) << "mode " << i;
        return touch;
    }
};

TEST(LevelHandler, TheFirstTwoModesAreOwnedFromTheFirstStart) {
    Modes f;
    ASSERT_EQ(f.levels->modes.size(), 4u);
    EXPECT_TRUE(f.w.prefs().has_key("OwnedModeIndex0"));
    EXPECT_TRUE(f.w.prefs().has_key("OwnedModeIndex1"));
    EXPECT_FALSE(f.w.prefs().has_key("OwnedModeIndex2"));
    const bool expected[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.open(i), expected[i]) << i;

    f.levels->Purchase(3);
    EXPECT_TRUE(f.open(3));
    EXPECT_TRUE(f.w.prefs().has_key("OwnedModeIndex3"));
    f.w.clear_log();
    f.levels->Purchase(9);
    EXPECT_FALSE(f.w.logged_errors().empty());
}

// The price label asks first; "yes" pays and unlocks. A short balance says how much is
// missing and offers free coins instead of a "yes".
TEST(LevelHandler, APriceLabelAsksThenUnlocksItsModeOnlyWhenTheBalanceCoversIt) {
    const std::string q = "Menu/GameModesPanel/UnlockQuestion";
    const struct {
        int coins;
        bool unlocked;
        int left;
        const char* asked;
    } cases[] = {{4999, false, 4999, "YOU NEED 1 MORE COINS TO UNLOCK ARENA"},
                 {5000, true, 0, "UNLOCK ARENA FOR 5000 COINS?"},
                 {7000, true, 2000, "UNLOCK ARENA FOR 5000 COINS?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        Modes f(c.coins);
        f.w.step();
        ASSERT_TRUE(f.w.click("Menu/PlayBtn"));
        ASSERT_TRUE(f.w.click("Menu/GameModesPanel/Mode2/Price Label"));
        EXPECT_EQ(f.w.component<Text>(q + "/Dialog/Message").text, c.asked);
        EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), c.coins);  // nothing spent on asking
        EXPECT_EQ(f.w.find(q + "/Dialog/GetCoins") != nullptr, !c.unlocked);
        // "Not now" spends nothing; asked again, "yes" (when offered) pays.
        ASSERT_TRUE(f.w.click(q + "/Dialog/No"));
        EXPECT_FALSE(f.w.find(q));
        EXPECT_FALSE(f.open(2));
        ASSERT_TRUE(f.w.click("Menu/GameModesPanel/Mode2/Price Label"));
        EXPECT_EQ(f.w.click(q + "/Dialog/Yes"), c.unlocked);
        EXPECT_EQ(f.open(2), c.unlocked);
        EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), c.left);
        // A second press on an unlocked mode takes nothing more.
        f.w.click("Menu/GameModesPanel/Mode2/Price Label");
        f.w.click(q + "/Dialog/Yes");
        EXPECT_EQ(f.w.prefs().get_int("PlayerCoins"), c.left);
    }
}

}  // namespace
}  // namespace vw
