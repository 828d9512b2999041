/*
 * Turns lists of arguments into a command line, parses it and compares the resulting options or
 * error message with what is expected. An empty error means the line was accepted, so the tests of
 * good lines check it before trusting the options, and the table of bad lines requires it to be
 * filled. The good lines cover defaults, one long line with most options at once, and the options
 * that can't share that line. The bad lines cover missing values, malformed or out-of-range
 * numbers and combinations that are refused.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vw {
namespace {

// The arguments come by value so that the program name can be put in front, where argv[0] belongs.
// The pointers are collected only after that insertion, because it may move the strings. They die
// with args on return, so the result must hold its own copies of any text. No null pointer ends
// the array, so the parser has to go by the count.
ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "voltway");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parse_options(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, NothingGivenMeansAWindowedRunOfTheStartupSceneWithSeedOne) {
    ParseResult r = parse({});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.bench);
    EXPECT_FALSE(o.autopilot);
    EXPECT_FALSE(o.check_data);
    EXPECT_EQ(o.scene, "");
    EXPECT_EQ(o.profile, "");
    EXPECT_EQ(o.seed, 1u);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seconds);
}

TEST(Options, EveryOptionReachesItsField) {
    // The numbers sit on the edges of their ranges: the seed is the largest unsigned 64-bit value,
    // and Low and High are the ends of a signed 32-bit one. --autopilot has to be there because
    // --wander is refused without it, and --seconds is left out because it can't be combined with
    // --frames. --input and --record are accepted together here since they name different files;
    // the table of bad lines has the same pair refused when both name a.json.
    ParseResult r = parse({"--headless",
                           "--scene",
                           "Town_Highway",
                           "--profile",
                           "/tmp/p.db",
                           "--seed",
                           "18446744073709551615",
                           "--pref",
                           "PlayerCoins=162",
                           "--pref",
                           "Low=-2147483648",
                           "--pref",
                           "High=2147483647",
                           "--pref-str",
                           "SceneIndex=Town_Highway",
                           "--pref-str",
                           "Expr=a=b",
                           "--pref-str",
                           "Empty=",
                           "--input",
                           "run.json",
                           "--frames",
                           "100",
                           "--dump",
                           "out.json",
                           "--bench",
                           "--autopilot",
                           "--wander",
                           "3",
                           "--data",
                           "data",
                           "--record",
                           "session.json",
                           "--monkey",
                           "7",
                           "--monkey-actions",
                           "250",
                           "--clock",
                           "1767225600",
                           "--soak"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.bench);
    EXPECT_TRUE(o.autopilot);
    EXPECT_EQ(o.scene, "Town_Highway");
    EXPECT_EQ(o.profile, "/tmp/p.db");
    EXPECT_EQ(o.seed, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(o.clock, 1767225600);
    using IntPrefs = std::vector<std::pair<std::string, std::int32_t>>;
    // Repeated --pref options add up, and they are kept in the order given.
    EXPECT_EQ(o.pref_ints, (IntPrefs{{"PlayerCoins", 162},
                                     {"Low", std::numeric_limits<std::int32_t>::min()},
                                     {"High", std::numeric_limits<std::int32_t>::max()}}));
    using TextPrefs = std::vector<std::pair<std::string, std::string>>;
    // Only the first '=' splits: the text may hold more of them, or be empty.
    EXPECT_EQ(o.pref_strings,
              (TextPrefs{{"SceneIndex", "Town_Highway"}, {"Expr", "a=b"}, {"Empty", ""}}));
    EXPECT_EQ(o.input_script, "run.json");
    EXPECT_EQ(o.frames, 100);
    EXPECT_EQ(o.dump, "out.json");
    EXPECT_EQ(o.data_dir, "data");
    EXPECT_EQ(o.record, "session.json");
    EXPECT_EQ(o.monkey, 7u);
    EXPECT_EQ(o.monkey_actions, 250);
    EXPECT_TRUE(o.soak);
    EXPECT_EQ(o.wander, 3u);
}

// --screenshot and --at are given together because each is refused without the other. The size is
// split at the "x", so 640x360 gives width 640 and height 360.
TEST(Options, ScreenshotAndWindowSize) {
    ParseResult r = parse({"--screenshot", "shot.png", "--at", "2.5", "--size", "640x360"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.screenshot, "shot.png");
    // This must stop the test when the time is unset, because the next line dereferences it.
    ASSERT_TRUE(r.options.at);
    EXPECT_DOUBLE_EQ(*r.options.at, 2.5);
    EXPECT_EQ(r.options.width, 640);
    EXPECT_EQ(r.options.height, 360);
}

TEST(Options, SecondsHelpAndCheckData) {
    ParseResult r = parse({"--seconds", "2.5"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.seconds, 2.5);
    // A length in seconds is kept as seconds and leaves the frame count unset.
    EXPECT_FALSE(r.options.frames);
    // Zero frames is a valid request; the lowest refused count is -1, in the table below.
    EXPECT_EQ(parse({"--frames", "0"}).options.frames, 0);
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"-h"}).options.help);
    EXPECT_TRUE(parse({"--check-data", "--data", "/d"}).options.check_data);
}

// One command line that must be refused. Besides the option, mentions often holds the bad value
// too, so that the message shows the user what was typed.
struct BadLine {
    std::vector<std::string> args;
    std::vector<std::string> mentions;  // each must appear in the message
};

TEST(Options, BadCommandLinesAreRefusedNamingTheOption) {
    // Several numbers lie just one past a limit: 18446744073709551616 for the seed, 2147483648 and
    // -2147483649 for a preference. Others start like a number but don't end like one, such as 10x
    // or 1e3, and must not be read as 10 or 1. The --frames and --seconds pair appears in both
    // orders, so that the refusal can't depend on which one comes first.
    const std::vector<BadLine> cases = {
        {{"--bogus"}, {"--bogus"}},
        {{"Town_Highway"}, {"Town_Highway"}},
        {{"--headless", "-x"}, {"-x"}},
        {{"--scene"}, {"--scene"}},
        {{"--scene", ""}, {"--scene"}},
        {{"--profile"}, {"--profile"}},
        {{"--input"}, {"--input"}},
        {{"--data"}, {"--data"}},
        // A forgotten value must not swallow the next option as a file name.
        {{"--dump", "--bench"}, {"--dump"}},
        {{"--seed"}, {"--seed"}},
        {{"--seed", "-1"}, {"--seed", "-1"}},
        {{"--seed", "1.5"}, {"--seed"}},
        {{"--clock", "-5"}, {"--clock", "-5"}},
        {{"--clock", "99999999999999"}, {"--clock"}},
        {{"--seed", "abc"}, {"--seed", "abc"}},
        {{"--seed", "18446744073709551616"}, {"--seed"}},
        {{"--frames"}, {"--frames"}},
        {{"--frames", "-1"}, {"--frames", "-1"}},
        {{"--frames", "10x"}, {"--frames", "10x"}},
        {{"--frames", "1e3"}, {"--frames"}},
        {{"--seconds"}, {"--seconds"}},
        {{"--seconds", "-0.5"}, {"--seconds"}},
        {{"--seconds", "nan"}, {"--seconds"}},
        {{"--seconds", "inf"}, {"--seconds"}},
        {{"--seconds", "two"}, {"--seconds", "two"}},
        {{"--seconds", "1e300"}, {"--seconds"}},  // would overflow the frame count
        {{"--pref"}, {"--pref"}},
        {{"--pref", "PlayerCoins"}, {"--pref", "PlayerCoins"}},
        {{"--pref", "=5"}, {"--pref"}},
        {{"--pref", "PlayerCoins="}, {"--pref"}},
        {{"--pref", "PlayerCoins=1.5"}, {"--pref"}},
        {{"--pref", "PlayerCoins=2147483648"}, {"--pref", "2147483648"}},
        {{"--pref", "PlayerCoins=-2147483649"}, {"--pref", "-2147483649"}},
        {{"--pref", "PlayerCoins=0x10"}, {"--pref"}},
        {{"--pref-str"}, {"--pref-str"}},
        {{"--pref-str", "SceneIndex"}, {"--pref-str"}},
        {{"--pref-str", "=Town"}, {"--pref-str"}},
        {{"--frames", "10", "--seconds", "1"}, {"--frames", "--seconds"}},
        {{"--seconds", "1", "--frames", "10"}, {"--frames", "--seconds"}},
        {{"--screenshot", "shot.png"}, {"--screenshot"}},
        {{"--at", "3"}, {"--at"}},
        {{"--screenshot", "--at", "3"}, {"--screenshot"}},
        {{"--screenshot", "s.png", "--at", "-1"}, {"--at"}},
        {{"--size"}, {"--size"}},
        {{"--size", "1280"}, {"--size", "1280"}},
        {{"--size", "x720"}, {"--size"}},
        {{"--size", "8x8"}, {"--size", "8x8"}},
        {{"--size", "1280x720x2"}, {"--size"}},
        {{"--record"}, {"--record"}},
        {{"--record", "--soak"}, {"--record"}},
        {{"--record", "a.json", "--input", "a.json"}, {"--record", "--input"}},
        {{"--monkey"}, {"--monkey"}},
        {{"--monkey", "-3"}, {"--monkey", "-3"}},
        {{"--monkey", "seed"}, {"--monkey", "seed"}},
        {{"--monkey-actions", "0"}, {"--monkey-actions", "0"}},
        {{"--monkey-actions", "1e4"}, {"--monkey-actions"}},
        {{"--wander", "1"}, {"--wander", "--autopilot"}},
        {{"--autopilot", "--wander", "x"}, {"--wander", "x"}},
    };
    for (const BadLine& c : cases) {
        // The brackets make an empty argument visible in the trace: --scene with an empty value
        // reads "[--scene] []".
        std::string line;
        for (const std::string& a : c.args) line += "[" + a + "] ";
        SCOPED_TRACE(line);
        ParseResult r = parse(c.args);
        // An accepted line ends the whole test here, so the rows after it don't run; a missing
        // mention below only marks a failure and goes on.
        ASSERT_NE(r.error, "");
        // A plain substring search leaves the wording of the messages free to change as long as
        // these parts stay in.
        for (const std::string& m : c.mentions)
            EXPECT_NE(r.error.find(m), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace vw
