// The clips the game ships in data/audio/: each loads, lasts about as long as its use
// needs, and a loop runs on from its last sample into its first without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/audio/backend.hpp"
#include "platform/audio/clip_cache.hpp"
#include "platform/core/log.hpp"

namespace vw::test {
namespace {

struct Expected {
    double min_s, max_s;
    bool loop;
};

const std::map<std::string, Expected>& game_clips() {
    static const std::map<std::string, Expected> clips = {
        {"engine_loop", {1, 4, true}},      {"skid_loop", {1, 4, true}},
        {"horn", {0.4, 2, false}},          {"crash", {0.8, 3, false}},
        {"gear_shift", {0.1, 0.6, false}},  {"coins", {0.2, 1, false}},
        {"battery", {0.3, 1.5, false}},     {"low_battery", {0.5, 3, false}},
        {"near_miss_1", {0.3, 1.2, false}}, {"near_miss_2", {0.3, 1.2, false}},
        {"near_miss_3", {0.3, 1.2, false}}, {"menu_click", {0.02, 0.25, false}},
        {"heli_start", {2, 8, false}},      {"heli_idle", {1, 4, true}},
        {"heli_load", {1, 4, true}},        {"heli_crash", {1, 4, false}},
        {"heli_tilt", {1, 4, true}},        {"owl", {0.8, 4, false}},
        {"wolf", {1.5, 6, false}},          {"music_1", {8, 20, true}},
        {"music_2", {8, 20, true}},         {"music_3", {8, 20, true}},
    };
    return clips;
}

TEST(GameClips, EveryClipLoadsWithAPlausibleLength) {
    Log log;
    std::vector<std::string> errors;
    log.set_sink([&](LogLevel, std::string_view l) { errors.emplace_back(l); });
    auto backend = make_silent_backend("test");
    ClipCache cache(VOLTWAY_DATA_DIR, log, *backend);
    double total_s = 0;
    for (const auto& [name, want] : game_clips()) {
        SCOPED_TRACE(name);
        const LoadedClip* c = cache.get("audio/" + name);
        ASSERT_NE(c, nullptr) << (errors.empty() ? "" : errors.back());
        EXPECT_EQ(c->clip.name, name);
        EXPECT_GE(c->clip.length(), want.min_s);
        EXPECT_LE(c->clip.length(), want.max_s);
        total_s += c->clip.length();

        const auto& s = c->clip.samples;
        int peak = 0, largest_step = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(int(s[i])));
            if (i) largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_GT(peak, 8000) << "audible";
        if (want.loop) {
            // The seam is no bigger a jump than the clip makes anywhere else.
            EXPECT_LE(std::abs(s.front() - s.back()), largest_step);
        } else {
            // One-shots start and end at rest, so they do not click.
            EXPECT_LT(std::abs(int(s.front())), 400);
            EXPECT_LT(std::abs(int(s.back())), 400);
        }
    }
    // Clips are loaded whole into memory, on a phone too.
    EXPECT_LT(total_s * 22050 * 2, 4e6);
}

TEST(GameClips, NoClipFileIsLeftOutOfTheList) {
    for (const auto& f : std::filesystem::directory_iterator(VOLTWAY_DATA_DIR "/audio"))
        EXPECT_TRUE(game_clips().count(f.path().stem().string())) << f.path();
}

}  // namespace
}  // namespace vw::test
