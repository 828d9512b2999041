// The OpenAL path, rendered into memory through OpenAL Soft's loopback device: what the
// system asks for is what comes out of the mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "wav_file.hpp"

namespace vw::test {
namespace {

constexpr int kRate = 22050;
// OpenAL dithers 16-bit output: silence measures an RMS of about 0.5, not 0.
constexpr double kSilent = 8;

struct Loudness {
    double left = 0, right = 0;
};

class OpenAlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineConfig config;
        config.data_dir = data.path();
        engine = std::make_unique<Engine>(config);
        engine->log().set_quiet(true);
        std::string why;
        auto backend = make_openal_loopback(kRate, mixer, why);
        if (!backend) GTEST_SKIP() << why;
        audio = std::make_unique<AudioSystem>(*engine, std::move(backend));
        engine->add_system(audio.get());
        engine->create_object("Camera").add_component<AudioListener>();
    }
    void TearDown() override {
        engine.reset();  // sources first, then the device
        audio.reset();
    }

    AudioSource& source(Vec3 position, float blend) {
        GameObject& o = engine->create_object("Speaker");
        o.transform().set_position(position);
        AudioSource& s = o.add_component<AudioSource>();
        s.clip = Asset{"audio/two"};
        s.loop = true;
        s.spatial_blend = blend;
        s.min_distance = 100;  // no distance fall-off: only direction matters here
        s.play();
        return s;
    }

    // One game frame, then 0.1 s of mixer output (the first 0.1 s skipped: OpenAL glides
    // gain changes over a few milliseconds).
    Loudness frame() {
        engine->run_frame(20'000);
        std::vector<std::int16_t> out(2 * kRate / 10);
        mixer->render(out.data(), kRate / 10);
        mixer->render(out.data(), kRate / 10);
        Loudness l;
        for (std::size_t i = 0; i < out.size(); i += 2) {
            l.left += double(out[i]) * out[i];
            l.right += double(out[i + 1]) * out[i + 1];
        }
        l.left = std::sqrt(l.left / (out.size() / 2));
        l.right = std::sqrt(l.right / (out.size() / 2));
        return l;
    }

    ScratchData data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AudioSystem> audio;
    LoopbackAudio* mixer = nullptr;
};

TEST_F(OpenAlTest, PlayingSourceIsHeardAndMasterVolumeZeroSilences) {
    EXPECT_EQ(audio->description(), "OpenAL Soft on \"memory\"");
    EXPECT_LT(frame().left, kSilent) << "nothing plays yet";
    AudioSource& s = source({}, 0);
    Loudness on = frame();
    // A half-scale sine has an RMS of about 11600; centred, each side gets part of it.
    EXPECT_GT(on.left, 3000);
    EXPECT_NEAR(on.left, on.right, on.left * 0.05) << "a flat sound is centred";

    AudioListener::set_volume(*engine, 0);
    Loudness off = frame();
    EXPECT_LT(off.left + off.right, kSilent);

    AudioListener::set_volume(*engine, 1);
    s.volume = 0.5f;
    Loudness half = frame();
    EXPECT_NEAR(half.left, on.left / 2, on.left * 0.05);

    s.stop();
    Loudness stopped = frame();
    EXPECT_LT(stopped.left + stopped.right, kSilent);
}

TEST_F(OpenAlTest, PositionalSoundIsPannedTowardsItsSide) {
    source({50, 0, 0}, 1);  // to the listener's right
    Loudness l = frame();
    EXPECT_GT(l.right, 2 * l.left);
}

TEST_F(OpenAlTest, ApplicationPauseHoldsTheDevice) {
    source({}, 0);
    frame();
    engine->application_pause(true);
    Loudness paused = frame();
    EXPECT_LT(paused.left + paused.right, kSilent);
    engine->application_pause(false);
    EXPECT_GT(frame().left, 3000);
}

}  // namespace
}  // namespace vw::test

namespace vw::test {
namespace {

// A machine without sound hardware gives no device (OpenAL Soft does not fall back to its
// null driver by itself); the game then runs silent. Either way it says which in one line.
TEST(AudioDevice, SaysInOneLineWhatItPlaysThrough) {
    Engine engine;
    std::vector<std::string> lines;
    engine.log().set_sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    AudioSystem audio(engine, AudioOutput::device);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "audio: " + audio.description());
    const std::string& d = audio.description();
    EXPECT_TRUE(d.starts_with("OpenAL Soft on") || d == "silent (no sound device)") << d;
}

}  // namespace
}  // namespace vw::test
