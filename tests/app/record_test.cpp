// Session recording: whatever fed the input comes back, from the written script, as the
// same calls on the same frames; and a recorded run replays to the same dump.
#include "app/record.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/input_script.hpp"
#include "platform/core/text.hpp"
#include "support/temp_dir.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

using nlohmann::json;
using test::TempDir;
using test::TestWorld;

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every kind of feeding call, spread over frames, the ones a window makes included.
void feed_everything(Input& in, int frame) {
    switch (frame) {
        case 1:
            in.set_axis("Vertical", 0.75f), in.set_button("Fire2", true);
            break;
        case 2:
            in.set_key("W", true), in.tap_key("Escape");
            break;
        case 3:
            in.set_acceleration({0.25f, -0.5f, -1}), in.set_sensor_acceleration({0, 1, 0});
            break;
        case 4:
            in.set_mouse_position({640, 360}), in.set_mouse_button(0, true);
            break;
        case 5:
            in.add_mouse_motion({3, -2}), in.add_mouse_wheel({0, 1});
            break;
        case 6:
            in.set_gamepad_axis("leftx", -0.4f), in.set_gamepad_button("b", true);
            break;
        case 7:
            in.set_pointer(2, {80, 600}, true);
            break;
        case 8:
            in.remove_pointer(2), in.clear_axis("Vertical");
            break;
        case 9:
            in.release_devices(), in.clear();
            break;
        case 10:
            in.set_focus(false), in.set_focus(true);  // the window lost the player a moment
            break;
        default:
            break;
    }
}

TEST(Record, EveryFeedingCallReplaysAsTheSameCallOnTheSameFrame) {
    TempDir dir;
    json first;
    {
        TestWorld w;
        ASSERT_TRUE(w.load(R"({"objects": []})"));
        SessionRecorder rec(w.host(), dir.file("a.json"));
        std::string err;
        ASSERT_TRUE(rec.open(err)) << err;
        for (int f = 1; f <= 10; ++f) {
            feed_everything(w.input(), f);
            w.step();
            rec.frame_ran(Host::kHeadlessFrameUs);
        }
        ASSERT_TRUE(rec.finish(err)) << err;
        first = json::parse(read_text(dir.file("a.json")));
    }
    // Calls made inside another (the mouse moving pointer 0) are not recorded twice; the
    // last line closes the session.
    EXPECT_EQ(first.size(), 20u) << first.dump(1);

    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": []})"));
    InputScript script;
    std::string err;
    ASSERT_TRUE(script.load(dir.file("a.json"), err)) << err;
    SessionRecorder rec(w.host(), dir.file("b.json"));
    ASSERT_TRUE(rec.open(err)) << err;
    for (int f = 1; f <= 10; ++f) {
        ASSERT_TRUE(script.feed(w.host()));
        w.step();
        rec.frame_ran(Host::kHeadlessFrameUs);
    }
    ASSERT_TRUE(rec.finish(err)) << err;
    EXPECT_EQ(json::parse(read_text(dir.file("b.json"))), first);
}

TEST(Record, WindowFrameTimesAreKeptForTheReplay) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": []})"));
    TempDir dir;
    SessionRecorder rec(w.host(), dir.file("t.json"));
    std::string err;
    ASSERT_TRUE(rec.open(err)) << err;
    const std::int64_t times[] = {20'000, 31'250, 16'000};
    for (std::int64_t us : times) {
        w.host().step(us);
        rec.frame_ran(us);
    }
    // What a crash leaves: the lines of the frames that ended, and half of one more.
    const std::string cut = read_text(dir.file("t.json")) + "  {\"frame\": 4, \"ax";
    ASSERT_TRUE(rec.finish(err)) << err;
    InputScript script;
    ASSERT_TRUE(script.load(dir.file("t.json"), err)) << err;
    EXPECT_TRUE(script.has_frame_times());
    for (int f = 1; f <= 3; ++f) EXPECT_EQ(script.frame_us(f, 20'000), times[f - 1]) << f;
    EXPECT_FALSE(script.cut_short());

    InputScript crashed;
    ASSERT_TRUE(crashed.parse(cut, "t.json", err)) << err;
    EXPECT_TRUE(crashed.cut_short());
    for (int f = 1; f <= 3; ++f) EXPECT_EQ(crashed.frame_us(f, 20'000), times[f - 1]) << f;

    SessionRecorder nowhere(w.host(), dir.file("no-such-dir/t.json"));
    EXPECT_FALSE(nowhere.open(err));
    EXPECT_NE(err.find("no-such-dir/t.json"), std::string::npos) << err;
}

TEST(Record, BadDeviceEventsNameWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"frame": 1, "mouse": [1]}])", "\"mouse\""},
        {R"([{"frame": 1, "mouse_button": 5, "down": true}])", "\"mouse_button\""},
        {R"([{"frame": 1, "mouse_button": 0}])", "\"down\""},
        {R"([{"frame": 1, "pad_axis": "leftx"}])", "\"value\""},
        {R"([{"frame": 1, "pointer": -1, "at": [0, 0], "down": true}])", "\"pointer\""},
        {R"([{"frame": 1, "pointer": 1, "at": "here", "down": true}])", "\"at\""},
        {R"([{"frame": 1, "pointer": 1, "down": true}])", "\"at\""},
        {R"([{"frame": 1, "sensor": [0, 0]}])", "\"sensor\""},
        {R"([{"t": 1, "frame_us": 20000}])", "\"frame\""},
        {R"([{"frame": 1, "frame_us": -5}])", "\"frame_us\""},
        {R"([{"frame": 1, "screen": [8, 8]}])", "\"screen\""},
    };
    for (const auto& [text, mention] : cases) {
        SCOPED_TRACE(text);
        InputScript s;
        std::string error;
        ASSERT_FALSE(s.parse(text, "bug.json", error));
        EXPECT_NE(error.find(mention), std::string::npos) << error;
        EXPECT_NE(error.find("bug.json: event [0]"), std::string::npos) << error;
    }
}

// The promise a bug report relies on: the recorded session, replayed with the same seed,
// ends in the same dump. The recorded run is itself driven by a script with clicks, drive
// buttons and the autopilot, so the recording has to carry all of them.
TEST(Record, RecordedRunReplaysToTheSameDump) {
    const char* bin = std::getenv("VOLTWAY_BIN");
    ASSERT_NE(bin, nullptr);
    TempDir dir;
    {
        std::ofstream(dir.file("play.json")) << R"([
            {"t": 0.2, "click": "InGameUI/Canvas/Gameplay/Controls/Gas"},
            {"t": 0.5, "key": "W", "down": true},
            {"frame": 40, "pointer": 1, "at": [100, 600], "down": true},
            {"frame": 45, "pointer_removed": 1},
            {"t": 1.0, "tilt": [0.2, 0, -1]},
            {"t": 1.5, "autopilot": true}
        ])";
    }
    auto game = [&](const std::string& name, const std::string& input, bool record) {
        std::string cmd = cat(bin, " --headless --scene TestHighway --seed 9 --frames 150",
                              " --profile ", dir.file(name + ".db"), " --input ", input, " --dump ",
                              dir.file(name + ".dump.json"));
        if (record) cmd += cat(" --record ", dir.file("rec.json"));
        return std::system(cat(cmd, " 2>", dir.file(name + ".err")).c_str());
    };
    ASSERT_EQ(game("recorded", dir.file("play.json"), true), 0)
        << read_text(dir.file("recorded.err"));
    ASSERT_EQ(game("replayed", dir.file("rec.json"), false), 0)
        << read_text(dir.file("replayed.err"));
    json a = json::parse(read_text(dir.file("recorded.dump.json")));
    json b = json::parse(read_text(dir.file("replayed.dump.json")));
    EXPECT_EQ(a["errors"], 0);
    EXPECT_EQ(a["frame"], 150);
    EXPECT_TRUE(a == b) << "the replay ended elsewhere";
}

// What a player's bug report holds: a session in a window (offscreen here), its frames as
// long as they really took, replayed headless to the same dump.
TEST(Record, WindowSessionReplaysHeadlessToTheSameDump) {
    const char* bin = std::getenv("VOLTWAY_BIN");
    ASSERT_NE(bin, nullptr);
    TempDir dir;
    const std::string common = cat(bin, " --scene TestHighway --seed 4 --frames 120");
    const std::string window =
        cat("SDL_VIDEODRIVER=offscreen ", common, " --autopilot --size 320x180 --profile ",
            dir.file("w.db"), " --record ", dir.file("rec.json"), " --dump ", dir.file("w.json"));
    ASSERT_EQ(std::system(cat(window, " 2>", dir.file("w.err")).c_str()), 0)
        << read_text(dir.file("w.err"));
    const std::string replay = cat(common, " --headless --profile ", dir.file("h.db"), " --input ",
                                   dir.file("rec.json"), " --dump ", dir.file("h.json"));
    ASSERT_EQ(std::system(cat(replay, " 2>", dir.file("h.err")).c_str()), 0)
        << read_text(dir.file("h.err"));
    const std::string rec = read_text(dir.file("rec.json"));
    EXPECT_NE(rec.find("\"frame_us\""), std::string::npos);
    EXPECT_NE(rec.find("\"screen\":[320,180]"), std::string::npos);
    json w = json::parse(read_text(dir.file("w.json")));
    json h = json::parse(read_text(dir.file("h.json")));
    EXPECT_EQ(w["frame"], 120);
    EXPECT_TRUE(w == h) << "the headless replay ended elsewhere";
}

}  // namespace
}  // namespace vw
