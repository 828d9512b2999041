// The arena as its player meets it, through the real "Arena" scene: the name on every
// computer-driven car's tag, the store links put away when the match starts, the player's own
// battery and the rivals left, and whole matches won and lost on the keyboard alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "highway/player_handler.hpp"
#include "modes/ai_car_controller.hpp"
#include "modes/ai_name_tag.hpp"
#include "modes/arena_handler.hpp"
#include "modes/arena_status.hpp"
#include "modes/autopilot.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw::test {
namespace {

class ArenaPlayer : public ::testing::Test {
  protected:
    TestWorld world;
    void SetUp() override {
        world.prefs().set_string("SceneIndex", "Arena");
        world.prefs().set_int("CarIndex", 0);
        ASSERT_TRUE(world.load_scene("Arena"));
        world.step(2);
    }
    ArenaHandler& arena() { return world.component<ArenaHandler>("Arena Handler"); }
    GameObject& player() { return *world.engine().find_with_tag("Player"); }
    PlayerHandler& run() { return *player().get_component<PlayerHandler>(); }
    MenuHandlerGameplay& ui() { return *MenuHandlerGameplay::Instance(world.engine()); }
    std::string text(const char* path) { return world.component<Text>(path).text; }
};

TEST_F(ArenaPlayer, TagsShowTheCarsNamesAndTheLinksGiveWayToThePlayersStatus) {
    GameObject& links = world.object("Links");
    GameObject& status = *world.component<ArenaStatus>("Arena Status").panel;
    world.step();
    EXPECT_TRUE(links.active_self());
    EXPECT_FALSE(status.active_self()) << "shown over the intro";
    ASSERT_TRUE(world.click("InGameUI/Canvas/SkipIntro/Skip"));
    world.step(2);
    EXPECT_FALSE(links.active_self()) << "the store links stay over the driving view";
    EXPECT_TRUE(status.active_self());
    EXPECT_EQ(text("Arena Status/Status/Battery Label"), "BATTERY  100 %");
    EXPECT_EQ(text("Arena Status/Status/Rivals Label"), "RIVALS LEFT  6 / 6");

    int seen = 0;
    for (const Ref<GameObject>& car : arena().allAiCars) {
        AINameTag& tag = *car->get_component_in_children<AINameTag>();
        ASSERT_TRUE(tag.label && tag.plate);
        const std::string& name = car->get_component<AICarController>()->AIName;
        EXPECT_EQ(tag.label->text, name);
        EXPECT_FALSE(name.empty());
        if (tag.plate->alpha > 0) {
            ++seen;
            EXPECT_GE(tag.plate->anchor_min.x, -0.1f) << name;
            EXPECT_LE(tag.plate->anchor_min.x, 1.1f) << name;
        }
    }
    EXPECT_GE(seen, 2) << "no tag in the gameplay camera's view";

    // A car out of the match: one rival fewer.
    GameObject& out = *arena().allAiCars.front();
    out.transform().set_position(world.object("Dead Zones/Pit 0").transform().position() +
                                 Vec3{0, 3, 0});
    world.step_seconds(1.5);
    EXPECT_EQ(text("Arena Status/Status/Rivals Label"), "RIVALS LEFT  5 / 6");
}

// A player who drives straight for a pit, on the keys, loses.
TEST_F(ArenaPlayer, AMatchIsLostOnTheKeyboardByDrivingIntoAPit) {
    ASSERT_TRUE(world.click("InGameUI/Canvas/SkipIntro/Skip"));
    const Vec3 pit = world.object("Dead Zones/Pit 1").transform().position();
    Input& in = world.input();
    for (int i = 0; i < 30 * 50 && !run().gameover; ++i) {
        const Vec3 local = player().transform().inverse_transform_point(pit);
        const float error = std::atan2(local.x, local.z) * kRad2Deg;
        in.set_key("W", true);
        in.set_key("D", error > 4);
        in.set_key("A", error < -4);
        world.step();
    }
    for (const char* key : {"W", "A", "D"}) in.set_key(key, false);
    ASSERT_TRUE(run().gameover) << "never reached the pit";
    world.step_seconds(3.5);
    EXPECT_TRUE(ui().looseLabel->active_self());
    EXPECT_FALSE(ui().winLabel->active_self());
    EXPECT_LT(arena().diedAICars, 6);
}

// The autopilot on the keyboard's keys plays whole matches as a player would, restarting
// after each loss, until one is won: every car out, the win sequence, the prize box
// collected. The battery gives a match about a minute of driving, so not every one is won.
TEST(ArenaKeyboard, AMatchIsWonOnTheKeyboard) {
    HostOptions options = TestWorld::quiet_options();
    // Seed 4 loses one match and wins the next (164 s of game time); VW_ARENA_SEED tries others.
    options.seed = 4;
    if (const char* seed = std::getenv("VW_ARENA_SEED")) options.seed = std::stoull(seed);
    TestWorld world(options);
    world.prefs().set_string("SceneIndex", "Arena");
    world.prefs().set_int("CarIndex", 0);
    ASSERT_TRUE(world.load_scene("Arena"));
    Autopilot& pilot = Autopilot::engage(world.engine());
    pilot.keyboard = true;
    pilot.restartDelay = 1;
    bool won = false;
    double took = 0;
    for (; took < 900 && !won; took += 0.5) {
        world.step_seconds(0.5);
        GameObject* car = world.engine().find_with_tag("Player");
        PlayerHandler* run = car ? car->get_component<PlayerHandler>() : nullptr;
        MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(world.engine());
        won = run && run->gameover && ui && ui->winLabel && ui->winLabel->active_self();
    }
    ASSERT_TRUE(won) << pilot.runsFinished << " matches lost in " << took << " s";
    EXPECT_GT(world.prefs().get_int("PlayerCoins"), 0) << "the prize was not paid";
    EXPECT_EQ(world.component<ArenaHandler>("Arena Handler").diedAICars, 6);
    std::printf("won on the keyboard after %.0f s of game time, %d match(es) lost before\n", took,
                pilot.runsFinished);
}

}  // namespace
}  // namespace vw::test
