// Whole matches in the "Arena" scene, headless: the player's vehicle driven by test input
// among computer-driven cars that chase their targets over the navigation mesh, cars falling
// out, and a won match through the win sequence to the prize box.
#include <gtest/gtest.h>

#include <vector>

#include "highway/player_handler.hpp"
#include "modes/ai_car_controller.hpp"
#include "modes/arena_handler.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/nav/nav_agent.hpp"
#include "platform/nav/nav_system.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw::test {
namespace {

class ArenaMatch : public ::testing::Test {
  protected:
    TestWorld world;
    void SetUp() override {
        world.prefs().set_string("SceneIndex", "Arena");
        world.prefs().set_int("CarIndex", 0);
        ASSERT_TRUE(world.load_scene("Arena"));
        world.step(2);  // the first frame spawns everybody
        ASSERT_EQ(arena().allAiCars.size(), 6u);
        ASSERT_FALSE(world.host().nav().mesh().empty());
        EXPECT_TRUE(world.host().nav().last_was_baked())
            << "data/navmesh/Arena.navmesh is stale: run build/release/tools/bake_nav";
    }
    ArenaHandler& arena() { return world.component<ArenaHandler>("Arena Handler"); }
    GameObject& player() { return *world.engine().find_with_tag("Player"); }
    AICarController& ai(std::size_t i) {
        return *arena().allAiCars[i]->get_component<AICarController>();
    }
    // Summed distance of the cars that chase another active car.
    float chase_distance(std::vector<bool>& counted) {
        float sum = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            AICarController& c = ai(i);
            GameObject* t = c.waypoint.get();
            if (!counted[i] || !c.game_object().active_in_hierarchy() || !t ||
                !t->active_in_hierarchy() || t == &c.game_object()) {
                counted[i] = false;
                continue;
            }
            sum += distance(c.transform().position(), t->transform().position());
        }
        return sum;
    }
    void drop_into_pit(AICarController& car) {
        const Vec3 pit = world.object("Dead Zones/Pit 0").transform().position();
        car.transform().set_position(pit + Vec3{0, 3, 0});
    }
};

TEST_F(ArenaMatch, CarsCloseOnTheirTargetsAndACarPushedIntoAPitLeaves) {
    world.input().set_axis("Vertical", 1);
    // Targets hold from the second choice (6 s after the cars start) for six seconds.
    world.step_seconds(6.2);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(ai(i).canControl);
        EXPECT_TRUE(ai(i).navigator->on_nav_mesh()) << ai(i).AIName;
    }
    std::vector<bool> counted(6, true);
    const float before = chase_distance(counted);
    world.step_seconds(1.5);
    const float after = chase_distance(counted);
    int chasers = 0;
    for (bool c : counted) chasers += c;
    ASSERT_GE(chasers, 2);
    EXPECT_LT(after, before * 0.8f) << chasers << " chasing cars";

    // Pushed into a pit, a car leaves the match: its board row turns red.
    AICarController* out = nullptr;
    for (std::size_t i = 0; i < 6 && !out; ++i)
        if (ai(i).game_object().active_in_hierarchy()) out = &ai(i);
    ASSERT_NE(out, nullptr);
    const int died = arena().diedAICars;
    drop_into_pit(*out);
    world.step_seconds(1.5);
    EXPECT_FALSE(out->game_object().active_in_hierarchy());
    EXPECT_EQ(arena().diedAICars, died + 1);
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(world.engine());
    EXPECT_EQ(ui->AIBoardLabels[std::size_t(out->AIIndex)]->color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(world.logged_errors().empty())
        << (world.logged_errors().empty() ? "" : world.logged_errors().front());
}

TEST_F(ArenaMatch, EveryCarOutWinsThroughTheWinSequenceAndThePrizeBoxPays) {
    ASSERT_TRUE(world.click("InGameUI/Canvas/SkipIntro/Skip"));
    world.step();
    // All six over the side at once, each to its own spot of the void below the deck.
    for (std::size_t i = 0; i < 6; ++i)
        ai(i).transform().set_position({60.0f + 8.0f * float(i), -7, 0});
    world.step(3);
    EXPECT_EQ(arena().diedAICars, 6);

    // The win sequence: the intro camera shows the prize coming down, the vehicle stands.
    GameObject& intro = world.object("Intro Camera");
    Rigidbody& body = *player().get_component<Rigidbody>();
    EXPECT_TRUE(intro.active_self());
    EXPECT_TRUE(body.is_kinematic);
    world.step_seconds(3.6);
    EXPECT_FALSE(intro.active_self());
    EXPECT_FALSE(body.is_kinematic);
    const Vec3 box = world.object("Prize Platform/Magic Box").transform().position();
    EXPECT_LT(box.y, 2);  // down on the deck

    PlayerHandler& run = *player().get_component<PlayerHandler>();
    EXPECT_FALSE(run.gameover);
    const int coins = world.prefs().get_int("PlayerCoins");
    player().transform().set_position(box + Vec3{0, -0.3f, 0});
    world.step_seconds(1);
    EXPECT_TRUE(run.gameover);
    const int prize = PlayerHandler::prize_for(run.luckyNumber);
    EXPECT_EQ(run.totalCoins, prize);
    EXPECT_EQ(world.prefs().get_int("PlayerCoins"), coins + prize);
    EXPECT_EQ(world.find("Prize Platform/Magic Box"), nullptr);
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(world.engine());
    EXPECT_TRUE(ui->winLabel->active_self());
    EXPECT_FALSE(ui->looseLabel->active_self());
    EXPECT_EQ(world.component<Text>("InGameUI/Canvas/WinLabel/Total").text, std::to_string(prize));
}

}  // namespace
}  // namespace vw::test
