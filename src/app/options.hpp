#pragma once
// The voltway command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vw {

struct Options {
    bool headless = false;
    bool help = false;
    bool check_data = false;
    bool bench = false;
    bool autopilot = false;  // the built-in driver plays the runs
    std::string scene;       // empty: the start-up scene
    std::string profile;
    std::string data_dir;
    std::uint64_t seed = 1;
    std::optional<std::int64_t> clock;  // seconds since 1970 the calendar starts at
    std::vector<std::pair<std::string, std::int32_t>> pref_ints;
    std::vector<std::pair<std::string, std::string>> pref_strings;
    std::string input_script;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::string dump;
    std::string screenshot;               // PNG of the frame at game time `at`
    std::optional<double> at;             // unscaled seconds since launch
    int width = 1280, height = 720;       // window size (and the picture's, headless)
    std::string record;                   // write the session's input script here at exit
    std::optional<std::uint64_t> monkey;  // seed of a random-input session
    int monkey_actions = 10'000;
    bool soak = false;  // watch memory, errors and rigid bodies; report them at exit
    std::optional<std::uint64_t> wander;  // seed of random driving between autopilot turns
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was fine
};

ParseResult parse_options(int argc, const char* const* argv);
const char* usage();

}  // namespace vw
