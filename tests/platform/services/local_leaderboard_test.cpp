// The built-in leaderboard: the best score of every board, read when it opens.
#include <gtest/gtest.h>

#include "platform/services/local_leaderboard.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

// Shows the leaderboard in a scene without objects, closes it through its own button and shows it
// again, with only two of the five scores stored beforehand, so the other three boards must read
// 0.
TEST(LocalLeaderboard, ShowsTheBestScoresFromTheProfileUntilClosed) {
    test::TestWorld w;
    w.load(R"({"objects": []})");
    w.prefs().set_int("TownHighScoe", 1200);
    w.prefs().set_int("HeliHighScoe", 35);
    auto& board = dynamic_cast<LocalLeaderboard&>(ServiceHub::of(w.engine())->leaderboard());
    board.show();
    w.step();
    EXPECT_TRUE(board.showing());
    EXPECT_EQ(w.component<Text>("Leaderboard/Canvas/Panel/Scores").text,
              "Town    1200\nVillage    0\nDesert    0\nJungle    0\nHelicopter    35\n");
    ASSERT_TRUE(w.click("Leaderboard/Canvas/Panel/Close"));
    EXPECT_FALSE(board.showing());
    EXPECT_EQ(w.find("Leaderboard"), nullptr);

    // The panel is closed at this point, so 1500 can reach the text only if show() builds it
    // afresh. No step is needed before text() is read.
    w.prefs().set_int("TownHighScoe", 1500);
    board.show();
    EXPECT_NE(board.text().find("Town    1500"), std::string::npos) << "read again on every show";
}

}  // namespace
}  // namespace vw
