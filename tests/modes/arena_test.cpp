// The arena controller: spawning at shuffled points with random first targets, the intro and
// its skip, the name tags' camera, the count of cars out, and the store links.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "arena_fixture.hpp"
#include "modes/ai_name_tag.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/chase_camera.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw::test {
namespace {

// Drops the height and rounds x and z to whole metres, so a small offset does not matter: (-11.8,
// 0.9, 10.3) gives (-12, 10), the key of S1.
std::tuple<float, float> key(Vec3 p) {
    return {std::round(p.x), std::round(p.z)};
}

// Reports are made directly, so no car has to fall. Reports one to three leave the count at 0, the
// fourth makes it 1, and the fifth must not send the message again.
TEST(Arena, TheLastOfFourCarsOutSendsGameWinOnce) {
    ArenaWorld a;
    a.spawn();
    ASSERT_EQ(a.arena().allAiCars.size(), 4u);
    for (int i = 1; i <= 5; ++i) {
        a.arena().LevelProgress();
        EXPECT_EQ(a.probe().game_win, i >= 4 ? 1 : 0) << "after report " << i;
    }
}

TEST(Arena, CarsGetDifferentSpawnPointsAndAnyCarAsFirstTarget) {
    std::set<std::tuple<float, float>> spawns;
    // Each name loads a whole temporary world, which lives until the end of the statement; key()
    // returns plain numbers, so nothing kept refers to it.
    for (const char* s : {"Spawn/S0", "Spawn/S1", "Spawn/S2", "Spawn/S3", "Spawn/S4", "Spawn/S5"})
        spawns.insert(key(ArenaWorld().world().object(s).transform().position()));
    std::set<std::tuple<float, float>> first_car_spots;
    int self_targets = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        ArenaWorld a(seed);
        // No frame is stepped after this, so the positions and targets read below are the ones
        // spawning gave, before driving or a new choice of target can change them.
        a.spawn();
        std::set<std::tuple<float, float>> used;
        for (int i = 0; i < 4; ++i) {
            GameObject& car = a.ai(i).game_object();
            const auto at = key(car.transform().position());
            EXPECT_TRUE(spawns.count(at)) << "car " << i << " is not on a spawn point";
            used.insert(at);
            GameObject* target = a.ai(i).waypoint.get();
            ASSERT_NE(target, nullptr);
            // A valid target is the player or one of the four cars, the chasing car itself
            // included.
            bool known = target == &a.player();
            for (const Ref<GameObject>& other : a.arena().allAiCars) known |= other.get() == target;
            EXPECT_TRUE(known) << "car " << i << " chases something outside the arena";
            if (target == &car) ++self_targets;
        }
        // A set drops duplicates, so two cars sharing a point would leave fewer than four keys.
        EXPECT_EQ(used.size(), 4u) << "seed " << seed << ": two cars on one spawn point";
        first_car_spots.insert(key(a.ai(0).transform().position()));
    }
    // Without a shuffle the first car would stand on one point for all twelve seeds.
    EXPECT_GT(first_car_spots.size(), 2u);  // the shuffle moves cars about
    EXPECT_GT(self_targets, 0);             // a car may chase itself at first
}

// What the match start sets up, whichever way it came.
void expect_match_state(ArenaWorld& a, const char* how) {
    ArenaHandler& h = a.arena();
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(a.world().engine());
    // ASSERT_NE leaves only this helper, not the calling test, but it keeps the lines below from
    // using a null display.
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(h.introCamera->game_object().active_self()) << how;
    EXPECT_TRUE(h.gameplayCamera->game_object().active_self()) << how;
    EXPECT_TRUE(a.world().component<ChaseCamera>("Main Camera").enabled()) << how;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(a.ai(i).canControl) << how << ", car " << i;
    EXPECT_TRUE(ui->gameplayCanvas->active_self()) << how;
    EXPECT_TRUE(ui->Other_Control->active_self()) << how;
    EXPECT_FALSE(ui->SkipIntroCanvas->active_self()) << how;
    // At least one, because the skip and the end of the countdown each enable the controller; the
    // exact total is checked by the caller.
    EXPECT_GE(a.probe().enabled, 1) << how;
}

// Two worlds with the same seed go through the same intro; one waits out the countdown and the
// other skips it, and both must pass the same checks.
TEST(Arena, SkippingGivesTheCountdownsEndAndTheCountdownRepeatsIt) {
    ArenaWorld waited, skipped;
    for (ArenaWorld* a : {&waited, &skipped}) {
        a->spawn();
        a->world().step();
        // The intro: everybody stands, the intro camera shows the arena.
        EXPECT_EQ(a->probe().disabled, 1);
        EXPECT_FALSE(a->arena().gameplayCamera->game_object().active_self());
        EXPECT_TRUE(a->arena().introCamera->game_object().active_self());
        EXPECT_FALSE(a->ai(0).canControl);
        EXPECT_FALSE(a->world().component<ChaseCamera>("Main Camera").enabled());
        EXPECT_FALSE(
            MenuHandlerGameplay::Instance(a->world().engine())->Other_Control->active_self());
    }
    // The scene sets the countdown to 5 s, so 5.1 s leaves a small margin past its end.
    waited.world().step_seconds(5.1);
    expect_match_state(waited, "after the countdown");

    ASSERT_TRUE(skipped.world().click("InGameUI/Canvas/SkipIntro/Skip"));
    // Checked without stepping a frame, so the click itself must have started the match.
    expect_match_state(skipped, "after the skip");
    EXPECT_EQ(skipped.world().find("InGameUI/Canvas/SkipIntro/Skip"), nullptr);
    // Whatever happened since, the countdown's end starts the match again.
    skipped.ai(1).canControl = false;
    // Undoes two results of the skip, so the checks below pass only if the countdown's end sets
    // them again.
    MenuHandlerGameplay::Instance(skipped.world().engine())->Other_Control->set_active(false);
    skipped.world().step_seconds(5.1);
    expect_match_state(skipped, "after the countdown that followed the skip");
    // One from the skip and one from the countdown's end.
    EXPECT_EQ(skipped.probe().enabled, 2);
}

TEST(Arena, NameTagsFaceTheIntroCameraThenTheGameplayCamera) {
    ArenaWorld a;
    a.spawn();
    // Without this check an empty list would let the loop below pass having tested nothing.
    ASSERT_EQ(a.arena().nametags.size(), 4u);
    auto facing = [&](const Camera& cam) {
        for (const Ref<AINameTag>& tag : a.arena().nametags) {
            const Transform& t = tag->transform();
            const Vec3 to = (cam.transform().position() - t.position()).normalized();
            // The dot product of two unit vectors is the cosine of the angle between them, so
            // 0.999 allows a tag to be about 2.5 degrees off.
            EXPECT_GT(t.forward().dot(to), 0.999f) << tag->game_object().path();
        }
    };
    a.world().step();
    facing(*a.arena().introCamera);
    a.arena().SkipIntro();
    // The tags get a few frames to turn to the camera that has taken over.
    a.world().step(3);
    facing(*a.arena().gameplayCamera);
}

TEST(Arena, LinksOpenStorePagesWithEscapedIds) {
    ArenaWorld a;
    a.arena().RateUs();
    EXPECT_EQ(a.arena().last_link(),
              "https://store.example/store/apps/details?id=com.voltway.game");
    // The space must become %20 and the ampersand %26; a bare ampersand would end the id and begin
    // another query parameter.
    a.arena().OtherTitle1();
    EXPECT_EQ(a.arena().last_link(),
              "https://store.example/store/apps/details?id=com.other%20one%26more");
    // Emptied first, so that the single error counted below comes from the call that follows.
    a.world().clear_log();
    a.arena().OtherTitle2();  // no id set: nothing opens, and the log says what is missing
    ASSERT_EQ(a.world().logged_errors().size(), 1u);
    EXPECT_NE(a.world().logged_errors()[0].find("package id"), std::string::npos);
}

}  // namespace
}  // namespace vw::test
