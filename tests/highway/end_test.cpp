// The end of a run: when the coins are credited and the panels shown, the best score, and
// what each kind of scene does differently.
#include "platform/audio/audio_source.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "run_fixture.hpp"

namespace vw::test {
namespace {

// Ends the run on an empty battery in the next frame.
void run_dry(RunWorld& run) {
    // One frame of the slow drain takes 0.4 × 0.02 = 0.008, so even a standing car uses up 0.001
    // in a single frame.
    run.handler().totalEnergy = 0.001f;
    run.stand(1);
    // A failed assertion returns from this helper only and the calling test carries on, so the
    // checks after the call then run on a run that has not ended.
    ASSERT_TRUE(run.handler().gameover);
}

// Reads a label by its path below InGameUI. The root itself must be findable, because the fallback
// dereferences it without a check.
std::string text_of(RunWorld& run, std::string_view path) {
    GameObject* o = run.world().engine().find(std::string("InGameUI/") += path);
    if (!o) {
        // The end panel's labels are found while it is hidden too.
        Transform* t = run.world().engine().find("InGameUI")->transform().find(path);
        o = t ? &t->game_object() : nullptr;
    }
    Text* text = o ? o->get_component<Text>() : nullptr;
    // A missing object or Text gives "(none)" instead of a crash, so the caller's comparison fails
    // with a readable value.
    return text ? text->text : "(none)";
}

TEST(RunEnd, CoinsAfterAQuarterSecondThePanelThreeSecondsLaterThenSilence) {
    RunWorld run;
    Preferences& prefs = run.world().prefs();
    // A stored best below the 150 coins makes this end write a new one, so the moment of writing
    // can be checked too.
    prefs.set_int("TownHighScoe", 100);
    run.handler().totalCoins = 150;
    AudioSource& near_miss = run.world().component<AudioSource>("Car/NearMissSound");
    run_dry(run);  // ends in frame 1's step, at 0.02 s

    run.stand(12);  // 0.26 s
    EXPECT_TRUE(run.world().find("InGameUI/Gameplay"));
    EXPECT_EQ(prefs.get_int("PlayerCoins"), 0);
    // The empty battery has already switched driver input off once by now, so the end sequence is
    // measured as a difference from this count.
    const int disabled_before = run.probe().disabled;
    run.stand(1);  // 0.28 s: the first frame past 0.27
    EXPECT_FALSE(run.world().find("InGameUI/Gameplay"));
    EXPECT_EQ(prefs.get_int("PlayerCoins"), 150);
    EXPECT_EQ(run.probe().disabled, disabled_before + 1);
    EXPECT_EQ(prefs.get_int("TownHighScoe"), 150);
    EXPECT_EQ(text_of(run, "GameOver/YourScore"), "YOUR SCORE :150");
    EXPECT_EQ(text_of(run, "GameOver/HighScore"), "150");
    EXPECT_TRUE(near_miss.enabled());

    // Frames so far are 1 + 12 + 1 + 149 = 163, or 3.26 s. The panel's three seconds count from
    // the coin frame at 0.28 s, hence 3.28 s.
    run.stand(149);  // 3.26 s
    EXPECT_FALSE(run.world().find("InGameUI/GameOver"));
    run.stand(1);  // 3.28 s
    EXPECT_TRUE(run.world().find("InGameUI/GameOver"));
    EXPECT_FALSE(near_miss.enabled());
    run.stand(200);
    EXPECT_EQ(prefs.get_int("PlayerCoins"), 150);  // credited once
}

TEST(RunEnd, TheBestScoreIsWrittenOnlyWhenBeaten) {
    struct Case {
        int stored;
        int after;
        bool badge;
    };
    // With 150 coins, a stored 150 reads the same whether or not it is rewritten, so only the
    // badge tells a tie from a win.
    for (Case c : {Case{100, 150, true}, Case{150, 150, false}, Case{200, 200, false}}) {
        RunWorld run;
        run.world().prefs().set_int("TownHighScoe", c.stored);
        run.handler().totalCoins = 150;
        run.handler().HighScore("Town_Highway");
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(run.world().prefs().get_int("TownHighScoe"), c.after);
        EXPECT_EQ(text_of(run, "GameOver/HighScore"), std::to_string(c.after));
        // The run has not ended here and the panel is still hidden, so the badge is reached
        // through the root's transform.
        Transform* best = run.world().engine().find("InGameUI")->transform().find("GameOver/Best");
        EXPECT_EQ(best->game_object().get_component<Image>()->enabled(), c.badge);
    }
}

TEST(RunEnd, AMapWithoutABestScoreOnlySetsTheScoreText) {
    RunWorld run;
    run.handler().totalCoins = 70;
    run.handler().HighScore("Town_FreeRide");
    run.handler().HighScore("");
    EXPECT_EQ(text_of(run, "GameOver/YourScore"), "YOUR SCORE :70");
    EXPECT_EQ(text_of(run, "GameOver/HighScore"), "");
    // Asks for the key itself, since a stored 0 and an absent key would read alike through
    // get_int.
    EXPECT_FALSE(run.world().prefs().has_key("TownHighScoe"));
}

TEST(RunEnd, EachKindOfSceneEndsItsOwnWay) {
    struct Case {
        GameType mode;
        const char* scene;
        const char* best_key;  // written by the run, or null
        const char* panel;     // shown after the run
        const char* hidden;    // not shown
    };
    // Both free roam rows share a mode but differ in best score, so the scene name decides the
    // key, not the mode.
    const Case cases[] = {
        {GameType::highwayMode, "Town_Highway", "TownHighScoe", "GameOver", "Loose"},
        {GameType::freeRoamMode, "Town_FreeRide", nullptr, "GameOver", "Loose"},
        {GameType::freeRoamMode, "Helicopter", "HeliHighScoe", "GameOver", "Loose"},
        {GameType::arenaMode, "Arena", nullptr, "Loose", "GameOver"},
    };
    for (const Case& c : cases) {
        RunWorld run(RunOptions{
            .mode = c.mode, .scene = c.scene, .scene_index = c.scene, .extra_objects = {}});
        run.handler().totalCoins = 40;
        run_dry(run);
        // 200 frames are 4 s, enough to pass both the coin step and the later panel step.
        run.stand(200);
        SCOPED_TRACE(c.scene);
        // Both keys are read in every scene so that a score written under the wrong one is caught.
        // The null test comes first because a std::string cannot be compared with a null pointer.
        for (const char* key : {"TownHighScoe", "HeliHighScoe"})
            EXPECT_EQ(run.world().prefs().get_int(key),
                      c.best_key && std::string(key) == c.best_key ? 40 : 0)
                << key;
        EXPECT_EQ(run.world().prefs().get_int("PlayerCoins"), 40);
        EXPECT_TRUE(run.world().find(std::string("InGameUI/") + c.panel));
        EXPECT_FALSE(run.world().find(std::string("InGameUI/") + c.hidden));
    }
}

TEST(RunEnd, TheIntroCameraShowsTheCoinsWhenTheRunEnds) {
    RunWorld run(RunOptions{.mode = GameType::arenaMode,
                            .scene = "Arena",
                            .scene_index = "Arena",
                            .extra_objects = R"({"name": "Intro Camera", "components": [
        {"type": "Animator", "enabled": false, "states": [
          {"name": "Intro"}, {"name": "Anim_Camera_Arena_Coins"}]}]},)"});
    ASSERT_TRUE(run.handler().introCam);
    auto& animator = run.world().component<Animator>("Intro Camera");
    run_dry(run);
    // With the frame inside run_dry this makes 14 frames, 0.28 s, the same frame in which the
    // coins are credited. The Animator started disabled, so finding it enabled shows that the end
    // turned it on.
    run.stand(13);
    EXPECT_TRUE(animator.enabled());
    run.stand(5);  // its first frame keeps the state it was told to play
    EXPECT_EQ(animator.state, "Anim_Camera_Arena_Coins");
}

}  // namespace
}  // namespace vw::test
