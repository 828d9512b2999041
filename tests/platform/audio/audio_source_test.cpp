// Sources on the silent backend (what every headless run uses): play state, clip time,
// loops, pitch, gain and the lifecycle a designer relies on.
#include <gtest/gtest.h>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/sound_object.hpp"
#include "platform/core/text.hpp"
#include "support/test_world.hpp"
#include "wav_file.hpp"

namespace vw::test {
namespace {

// Drives audio sources frame by frame in a headless TestWorld whose data folder holds sine clips
// of 0.5, 1 and 2 seconds. A test usually calls speaker() to load a two-object scene, steps the
// world, then reads the source's play state, clip time or gain. One step is 0.02 s, so frame
// counts translate directly into clip time: 25 steps are half a second. The later tests load a
// plain "Car" instead and hang short-lived sound objects on it, where the object's own life is
// checked as well as its source.
class AudioTest : public ::testing::Test {
  protected:
    HostOptions options() {
        HostOptions o = TestWorld::quiet_options();
        o.data_dir = data.path();
        return o;
    }
    // A scene with a listener at the origin looking along +z and one source "Speaker" at
    // `position`, with the given extra fields.
    AudioSource& speaker(const std::string& fields, const std::string& position = "[0, 0, 0]") {
        // The extra fields are spliced in right after the component's type, and the joining comma
        // is added only when there are some. Callers therefore pass bare JSON pairs with no comma
        // at either end.
        std::string scene = cat(R"({"objects": [
            {"name": "Camera", "components": [{"type": "AudioListener"}]},
            {"name": "Speaker", "transform": {"position": )",
                                position, R"(},
             "components": [{"type": "AudioSource")",
                                fields.empty() ? "" : ", ", fields, "}]}]}");
        // EXPECT rather than ASSERT, since gtest's fatal checks can only be used in functions that
        // return void. A scene that fails to load is reported here with its first error.
        EXPECT_TRUE(w.load(scene)) << (w.errors().empty() ? "" : w.errors()[0]);
        return w.component<AudioSource>("Speaker");
    }

    // Must stay declared before the world: members are built in declaration order, and options()
    // reads this folder's path while the world is being constructed. Destruction runs in reverse,
    // so the folder also outlives the world.
    ScratchData data;
    TestWorld w{options()};
};

TEST_F(AudioTest, HeadlessRunsUseTheSilentBackend) {
    EXPECT_EQ(w.host().audio().description(), "silent (headless)");
}

TEST_F(AudioTest, NonLoopingClipStopsAtItsEnd) {
    AudioSource& s = speaker(R"("clip": {"asset": "audio/half"})");
    ASSERT_TRUE(s.is_playing()) << "plays on creation from scene data";
    EXPECT_FLOAT_EQ(s.clip_length(), 0.5f);
    w.step(10);
    EXPECT_NEAR(s.time(), 0.2f, 1e-6);
    w.step(14);  // 0.48 s
    EXPECT_TRUE(s.is_playing());
    w.step(1);  // 0.5 s: the whole clip has been heard
    EXPECT_FALSE(s.is_playing());
    // At its end the clock goes back to 0; it does not stay at the clip's 0.5 s.
    EXPECT_EQ(s.time(), 0.0f);
    w.step(50);
    EXPECT_FALSE(s.is_playing()) << "a finished clip stays finished";
}

TEST_F(AudioTest, LoopingClipKeepsPlayingAndWrapsItsTime) {
    AudioSource& s = speaker(R"("clip": {"asset": "audio/half"}, "loop": true)");
    // 3.1 s is six full passes of the 0.5 s clip plus 0.1 s, which is what the clock should show.
    w.step_seconds(3.1);
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.time(), 0.1f, 1e-5);
}

TEST_F(AudioTest, PitchScalesTheRealTimeAClipTakes) {
    struct Case {
        float pitch;
        int frames_playing;  // frames after which it still plays; the next one ends it
    };
    // The one-second clip: 50 frames at pitch 1.
    for (Case c : {Case{1, 49}, Case{2, 24}, Case{0.5f, 99}}) {
        SCOPED_TRACE(cat("pitch ", c.pitch));
        AudioSource& s = speaker(cat(R"("clip": {"asset": "audio/one"}, "pitch": )", c.pitch));
        w.step(c.frames_playing);
        EXPECT_TRUE(s.is_playing());
        EXPECT_NEAR(s.time(), c.frames_playing * 0.02f * c.pitch, 1e-5);
        w.step();
        EXPECT_FALSE(s.is_playing());
    }
    // Pitch 0 stands still (a helicopter winding down fades its pitch to 0).
    AudioSource& still = speaker(R"("clip": {"asset": "audio/one"}, "pitch": 0)");
    // 4 s, four times the clip's length, so a source that still moved at pitch 0 would have ended
    // by now.
    w.step(200);
    EXPECT_TRUE(still.is_playing());
    EXPECT_EQ(still.time(), 0.0f);
}

TEST_F(AudioTest, EffectiveGainFollowsVolumeMasterDistanceAndMute) {
    struct Case {
        const char* what;
        float master;
        std::string fields;
        const char* position;
        // Expected product of master volume, source volume and a distance factor. The 3D factor is
        // min_distance over distance, held at 1 inside min_distance and no longer falling past
        // max_distance: at 500 with limits 5 and 50 it is 5 / 50 = 0.1. spatial_blend mixes it
        // with a flat 1, so half blend at distance 10 gives 0.5 * 1 + 0.5 * 0.5 = 0.75.
        float gain;
    };
    // Ends in a comma, so each case has to supply at least one field to keep the scene valid JSON.
    const std::string clip = R"("clip": {"asset": "audio/two"}, "loop": true, )";
    const Case cases[] = {
        {"flat at half volume", 1, "\"volume\": 0.5", "[30, 0, 0]", 0.5f},
        {"master volume 0 silences", 0, "\"volume\": 1", "[0, 0, 0]", 0},
        {"master volume scales", 0.5f, "\"volume\": 0.5", "[0, 0, 0]", 0.25f},
        {"muted", 1, "\"mute\": true", "[0, 0, 0]", 0},
        {"3D within min distance", 1, "\"spatial_blend\": 1, \"min_distance\": 5", "[0, 0, 4]", 1},
        {"3D at twice min distance", 1, "\"spatial_blend\": 1, \"min_distance\": 5", "[10, 0, 0]",
         0.5f},
        {"3D beyond max distance", 1,
         "\"spatial_blend\": 1, \"min_distance\": 5, \"max_distance\": 50", "[0, 0, -500]", 0.1f},
        {"half blend mixes flat and 3D", 1, "\"spatial_blend\": 0.5, \"min_distance\": 5",
         "[0, 10, 0]", 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before speaker() loads the scene: the master volume belongs to the engine and has to
        // carry over into the new scene. It is set for every case, so none inherits the previous
        // one's value.
        AudioListener::set_volume(w.engine(), c.master);
        AudioSource& s = speaker(clip + c.fields, c.position);
        w.step();
        EXPECT_NEAR(s.effective_gain(), c.gain, 1e-5);
    }
    AudioListener::set_volume(w.engine(), 7);
    EXPECT_EQ(AudioListener::volume(w.engine()), 1.0f) << "master volume is clamped to 0..1";
}

TEST_F(AudioTest, GainFollowsTheListenerAsItMoves) {
    AudioSource& s = speaker(R"("clip": {"asset": "audio/two"}, "loop": true,
                                "spatial_blend": 1, "min_distance": 2)",
                             "[0, 0, 0]");
    w.step();
    EXPECT_NEAR(s.effective_gain(), 1, 1e-6);
    w.object("Camera").transform().set_position({0, 0, 8});
    w.step();
    // The listener is now 8 away with a min_distance of 2, so the gain is 2 / 8.
    EXPECT_NEAR(s.effective_gain(), 0.25f, 1e-6);
}

TEST_F(AudioTest, DisablingStopsAndReEnablingPlaysFromTheStart) {
    AudioSource& s = speaker(R"("clip": {"asset": "audio/two"})");
    w.step(20);
    s.set_enabled(false);
    EXPECT_FALSE(s.is_playing());
    // This call is dropped. The restart further down comes from play_on_awake, as the second half
    // of the test shows by turning that off.
    s.play();
    EXPECT_FALSE(s.is_playing()) << "a disabled source plays nothing";
    w.step(5);
    s.set_enabled(true);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.time(), 0.0f);

    s.play_on_awake = false;
    GameObject& o = s.game_object();
    // Deactivating the whole object has to act on the source just as disabling the component does.
    // The source is playing at this point, so the final check also proves that the old playback is
    // not resumed.
    o.set_active(false);
    o.set_active(true);
    EXPECT_FALSE(s.is_playing()) << "without play_on_awake it waits for play()";
}

TEST_F(AudioTest, PlayRestartsAndStopResets) {
    AudioSource& s = speaker(R"("clip": {"asset": "audio/two"})");
    w.step(30);
    // 0.6 s into the clip, play() goes back to the start instead of being ignored because the
    // source is already playing.
    s.play();
    EXPECT_EQ(s.time(), 0.0f);
    w.step(5);
    EXPECT_NEAR(s.time(), 0.1f, 1e-6);
    s.stop();
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.time(), 0.0f);
    // A new clip takes effect on the next play().
    s.clip = Asset{"audio/half"};
    s.play();
    EXPECT_FLOAT_EQ(s.clip_length(), 0.5f);
}

TEST_F(AudioTest, ClocksRunOnRealTimeAndFreezeWhileTheApplicationIsPaused) {
    AudioSource& s = speaker(R"("clip": {"asset": "audio/two"})");
    // With a time scale of 0 game time stands still, yet the ten frames still add 0.2 s to the
    // clip.
    w.engine().time().set_time_scale(0);  // the pause menu: music keeps playing
    w.step(10);
    EXPECT_NEAR(s.time(), 0.2f, 1e-6);
    w.engine().application_pause(true);  // the window minimised
    w.step(10);
    EXPECT_NEAR(s.time(), 0.2f, 1e-6);
    w.engine().application_pause(false);
    // Goes on from 0.2 s to 0.4 s: the frames run during the pause are neither counted nor made up
    // for afterwards.
    w.step(10);
    EXPECT_NEAR(s.time(), 0.4f, 1e-6);
}

TEST_F(AudioTest, MissingClipIsReportedOnceAndDoesNotPlay) {
    AudioSource& s = speaker(R"("clip": {"asset": "audio/nothing"}, "play_on_awake": false)");
    s.play();
    s.play();
    EXPECT_FALSE(s.is_playing());
    // Two failed play() calls leave a single line in the log, so a source retried every frame
    // would not flood it.
    ASSERT_EQ(w.logged_errors().size(), 1u);
    EXPECT_NE(w.logged_errors()[0].find("audio/nothing.wav"), std::string::npos)
        << w.logged_errors()[0];
    EXPECT_EQ(clip_length(w.engine(), Asset{"audio/nothing"}), 0.0f);

    // Emptied so that the count below covers only the next clip.
    w.clear_log();
    s.clip = Asset{"../../etc/passwd"};
    s.play();
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(w.logged_errors().size(), 1u) << "paths stay inside the data folder";
}

TEST_F(AudioTest, OneShotsPlayOverTheSourceAndEndByThemselves) {
    AudioSource& s = speaker(R"("clip": {"asset": "audio/two"}, "play_on_awake": false)");
    s.play_one_shot(Asset{"audio/half"}, 0.5f);
    EXPECT_FALSE(s.is_playing()) << "a one-shot is not the source's clip";
    w.step();
    // The one-shot's 0.5 scales that one-shot alone; the source's own gain stays at 1.
    EXPECT_NEAR(s.effective_gain(), 1, 1e-6);
    // Many at once: the newest always gets in.
    for (int i = 0; i < 10; ++i) s.play_one_shot(Asset{"audio/one"});
    w.step(30);
    s.play();
    EXPECT_TRUE(s.is_playing());
    w.step(100);  // 2.6 s: the clip and every one-shot are over
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, SoundObjectsPlayOnceAndRemoveThemselves) {
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Car", "transform": {"position": [3, 0, 0]}}]})"));
    GameObject& car = w.object("Car");
    AudioSource& s = create_sound_object(car, Asset{"audio/half"}, {.volume = 0.25f});
    EXPECT_EQ(s.game_object().name(), "half") << "named after its clip";
    EXPECT_EQ(s.transform().parent(), &car.transform());
    EXPECT_EQ(s.transform().position(), (Vec3{3, 0, 0}));
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.volume, 0.25f);
    EXPECT_EQ(s.spatial_blend, 0.0f);
    // A Ref turns false once its object is destroyed, whereas the plain reference s must not be
    // touched after that.
    Ref<GameObject> sound(&s.game_object());
    ASSERT_NE(w.find("Car/half"), nullptr);
    // The clip lasts 25 frames: the object is still there after 24 and gone on the next.
    w.step(24);
    EXPECT_TRUE(sound);
    w.step(1);
    EXPECT_FALSE(sound) << "removed once the clip's length has passed";

    // Removal runs on game time: a paused game keeps it.
    AudioSource& crash =
        create_sound_object(car, Asset{"audio/half"}, {.name = "crashSound", .spatial_blend = 1});
    Ref<GameObject> crash_object(&crash.game_object());
    w.engine().time().set_time_scale(0);
    // 2 s of real time, four times the clip's length, but no game time.
    w.step(100);
    EXPECT_TRUE(crash_object);
    w.engine().time().set_time_scale(1);
    w.step(26);
    EXPECT_FALSE(crash_object);
}

TEST_F(AudioTest, PreparedVoicesAreSharedOutAndTheLongestPlayingIsTakenPastTheLimit) {
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Car"}]})"));
    GameObject& car = w.object("Car");
    const SoundObject how{.name = "crashSound", .reuse = true, .max_voices = 2};
    prepare_sound_object(car, Asset{"audio/half"}, how, 2);
    prepare_sound_object(car, Asset{"audio/half"}, how, 2);  // again: nothing more is made
    auto voices = [&] {
        int n = 0;
        // Counts direct children, hidden ones included. w.find() passes over hidden objects, so
        // the two together tell whether a voice exists and whether it is in use.
        for (Transform* child : car.transform().children())
            n += child->game_object().name() == "crashSound";
        return n;
    };
    ASSERT_EQ(voices(), 2);
    EXPECT_EQ(w.find("Car/crashSound"), nullptr) << "hidden until played";

    AudioSource& first = create_sound_object(car, Asset{"audio/half"}, how);
    w.step(5);
    AudioSource& second = create_sound_object(car, Asset{"audio/half"}, how);
    EXPECT_NE(&first, &second);
    EXPECT_TRUE(first.is_playing() && second.is_playing());
    w.step(5);
    // Past the limit: the one heard longest starts again, and still only two exist.
    AudioSource& third = create_sound_object(car, Asset{"audio/half"}, how);
    EXPECT_EQ(&third, &first);
    EXPECT_EQ(third.time(), 0.0f);
    EXPECT_EQ(voices(), 2);
    // Each hides when its clip is over, ready for the next.
    w.step(30);
    // 30 frames outlast the 25 that the restarted voice needs, and second started earlier still.
    // Reused voices are hidden, not destroyed, so the count stays at two.
    EXPECT_EQ(w.find("Car/crashSound"), nullptr);
    EXPECT_EQ(voices(), 2);
}

}  // namespace
}  // namespace vw::test
