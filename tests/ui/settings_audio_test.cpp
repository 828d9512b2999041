// The shared little components of the settings: the music player and its place in a pause,
// the night's animal calls, the self-removing object and the lane shift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "support/test_world.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "ui/my_control.hpp"
#include "ui/sfx_ambient.hpp"
#include "ui/soundtracks.hpp"

namespace vw {
namespace {

using test::TestWorld;

// Three short clips, so that a playlist goes round in a few seconds.
const char* const kClips[] = {"audio/menu_click", "audio/gear_shift", "audio/coins"};

// Leaves play_on_awake off, so whatever sounds comes from Soundtracks. The clips repeat kClips in
// the same order, and the order check below compares against that array, so change both together.
std::string player(const char* name) {
    return std::string(R"({"name": ")") + name + R"(", "components": [
        {"type": "AudioSource", "play_on_awake": false},
        {"type": "Soundtracks", "clips": [{"asset": "audio/menu_click"},
                                          {"asset": "audio/gear_shift"}, {"asset": "audio/coins"}]}]})";
}

// The clips in the order they start over `seconds`.
std::vector<std::string> played(TestWorld& w, AudioSource& source, double seconds) {
    std::vector<std::string> order;
    bool was_playing = false;
    // One pass is one frame of 1/50 s, so 2 seconds give 100 samples.
    for (int f = 0; f < static_cast<int>(seconds * 50); ++f) {
        w.step();
        // A clip counts as started when sound follows silence or when the path changes between two
        // playing frames. order.back() is read only if the frame before was playing, and such a
        // frame has already pushed an entry, so the list is not empty there.
        if (source.is_playing() && (!was_playing || order.back() != source.clip.path))
            order.push_back(source.clip.path);
        was_playing = source.is_playing();
    }
    return order;
}

TEST(MusicPlayer, PlaysItsClipsInOrderRoundAndRoundEvenWhilePaused) {
    // Scale 0 stops game time, so the second round passes only if the playlist advances on real
    // time.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        TestWorld w;
        ASSERT_TRUE(w.load(R"({"objects": [)" + player("Music") + "]}"));
        w.engine().time().set_time_scale(scale);
        AudioSource& source = w.component<AudioSource>("Music");
        float length = 0;
        // The player's own source is borrowed to add up the length of one full round, since each
        // clip's length is read while that clip is loaded.
        for (int i = 0; i < 3; ++i) {
            source.clip = Asset{kClips[i]};
            source.play();
            length += source.clip_length();
        }
        source.stop();
        // Half a second more than a full round lets the first clip come up again, which gives the
        // expected four starts: 0, 1, 2, 0.
        std::vector<std::string> order = played(w, source, length + 0.5);
        // An assertion rather than an expectation, because the loop below indexes the first four
        // entries.
        ASSERT_GE(order.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(order[i], kClips[i % 3]) << i;
        EXPECT_EQ(Soundtracks::Instance(w.engine()), &w.component<Soundtracks>("Music"));
    }
}

TEST(MusicPlayer, ASecondPlayerRemovesItselfAndTheFirstGoesOn) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [)" + player("First") + "," + player("Second") + "]}"));
    // Both objects load together; within two frames the second must be gone and the first must
    // still be the registered instance.
    w.step(2);
    EXPECT_EQ(w.find("Second"), nullptr);
    ASSERT_NE(w.find("First"), nullptr);
    EXPECT_EQ(Soundtracks::Instance(w.engine()), &w.component<Soundtracks>("First"));
    EXPECT_TRUE(w.component<AudioSource>("First").is_playing());
}

// The game's interface brings its music: a pause stops the engine and a one-shot, and the
// playlist plays on through it.
TEST(MusicPlayer, APauseSilencesEverySoundButTheMusic) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"template": "UI/InGameUI"},
      {"name": "Engine", "components": [{"type": "AudioSource", "clip": {"asset": "audio/engine_loop"},
                                          "loop": true}]},
      {"name": "Ambient", "components": [{"type": "AudioSource", "clip": {"asset": "audio/owl"}}]}]})"));
    w.step();
    AudioSource& music = w.component<AudioSource>("InGameUI/Music");
    ASSERT_TRUE(music.is_playing());
    // Copied as a string, because music.clip belongs to the live source and moves on with the
    // playlist.
    const std::string track = music.clip.path;
    auto& menu = w.component<MenuHandlerGameplay>("InGameUI/Canvas");

    menu.OptionsMenu();
    // 50 frames of 1/50 s make the second of real time that the music's position is checked
    // against below.
    w.step(50);
    EXPECT_TRUE(menu.optionsMenuOn);
    EXPECT_FALSE(w.component<AudioSource>("Engine").is_playing());
    // A one-shot can fall silent just by reaching its end, so the enabled flag is what shows that
    // the pause reached it.
    EXPECT_FALSE(w.component<AudioSource>("Ambient").enabled());
    EXPECT_TRUE(music.enabled());
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(music.clip.path, track);
    EXPECT_GT(music.time(), 0.9f);  // a second of real time has played

    // The same call closes the menu, and one frame later the looping engine sound must be back.
    menu.OptionsMenu();
    w.step();
    EXPECT_TRUE(w.component<AudioSource>("Engine").is_playing());
    EXPECT_TRUE(music.is_playing());
}

TEST(AnimalCalls, TheWolfEveryHundredSecondsTheOwlEveryHundredAndForty) {
    struct Row {
        double at;  // seconds of game time
        bool wolf, owl;
    };
    // The wolf is due at multiples of 100 and the owl at multiples of 140, with both at the start
    // and at 700 = 7 × 100 = 5 × 140. The call belongs to the second that follows: 280.9 still
    // expects the owl, 0.9 s after 280, while 701.1 is 1.1 s late and expects neither.
    const Row rows[] = {{0.5, true, true},    {99.0, false, false}, {100.4, true, false},
                        {140.2, false, true}, {280.9, false, true}, {700.0, true, true},
                        {701.1, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.at);
        TestWorld w;
        ASSERT_TRUE(w.load(R"({"objects": [{"template": "Audio/Ambient"}]})"));
        // Jump the clock to a frame before the moment, then run that frame.
        w.engine().time().set_time_scale(static_cast<float>(r.at * 50));
        // A frame of 1/50 s at scale at × 50 advances game time by the whole amount: for 100.4 the
        // scale is 5020, and 5020 / 50 = 100.4.
        w.step();
        w.engine().time().set_time_scale(1);
        AudioSource& wolf = w.component<AudioSource>("Ambient/Wolf");
        AudioSource& owl = w.component<AudioSource>("Ambient/Owl");
        // The jump itself may have started either call, so both are silenced and only the last
        // frame decides what is heard.
        wolf.stop();
        owl.stop();
        w.step();
        EXPECT_EQ(wolf.is_playing(), r.wolf);
        EXPECT_EQ(owl.is_playing(), r.owl);
    }
}

TEST(SelfDestroy, RemovesItsObjectAfterOneSecondOfGameTime) {
    TestWorld w;
    ASSERT_TRUE(
        w.load(R"({"objects": [{"name": "Puff", "components": [{"type": "SelfDestroy"}]}]})"));
    // Exactly one second of game time has passed here and the object is still present; the two
    // frames after the pause carry it over the limit.
    w.step(50);
    EXPECT_NE(w.find("Puff"), nullptr);
    w.engine().time().set_time_scale(0);  // a pause holds it
    w.step(20);
    EXPECT_NE(w.find("Puff"), nullptr);
    w.engine().time().set_time_scale(1);
    w.step(2);
    EXPECT_EQ(w.find("Puff"), nullptr);
}

TEST(LaneShift, MovesWithinItsBandOnlyInAHighwayRun) {
    struct Row {
        const char* mode;
        float start_x, axis;
        float dx, dz;  // after one 1/50 s frame at MoveSpeed 2
    };
    // At speed 2 a frame moves 2 × 0.02 = 0.04 sideways. The edge stops only a push outwards from
    // 4 or -4; from 3.9 the full step is still taken, to 3.94. The forward 0.2 comes with the
    // sideways move, so a blocked or idle row expects zero in both.
    const Row rows[] = {
        {"highwayMode", 0, 1, 0.04f, 0.2f},    {"highwayMode", 0, -1, -0.04f, 0.2f},
        {"highwayMode", 4, 1, 0, 0},           {"highwayMode", -4, -1, 0, 0},
        {"highwayMode", 3.9f, 1, 0.04f, 0.2f}, {"highwayMode", 0, 0, 0, 0},
        {"freeRoamMode", 0, 1, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.mode) + " x=" + std::to_string(r.start_x) +
                     " axis=" + std::to_string(r.axis));
        TestWorld w;
        ASSERT_TRUE(
            w.load(std::string(R"({"objects": [
          {"name": "Spawner", "components": [{"type": "SceneVehicleSpawner", "enabled": false,
                                              "_gameType": ")") +
                   r.mode + R"("}]},
          {"name": "Shift", "transform": {"position": [)" +
                   std::to_string(r.start_x) +
                   R"(, 0, 0]}, "components": [{"type": "MyControl", "MoveSpeed": 2}]}]})"));
        w.step();
        MyControl* c = MyControl::Instance(w.engine());
        ASSERT_EQ(c, &w.component<MyControl>("Shift"));
        // Called by hand once, so the position holds exactly one frame's shift.
        c->LeftRightSwitchingKeyBoard(r.axis);
        const Vec3 p = w.object("Shift").transform().position();
        EXPECT_NEAR(p.x - r.start_x, r.dx, 1e-5);
        EXPECT_NEAR(p.z, r.dz, 1e-5);
    }
    // Turned 90 degrees about the vertical, the object's forward axis points along world x.
    // Move(3) must therefore show up in x, which proves it follows the object's own heading.
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Shift", "transform": {"rotation": [0, 90, 0]},
                                        "components": [{"type": "MyControl"}]}]})"));
    w.step();
    MyControl::Instance(w.engine())->Move(3);
    EXPECT_NEAR(w.object("Shift").transform().position().x, 3, 1e-4);
}

}  // namespace
}  // namespace vw
