/*
 * Turns the argument list into an Options value or a single error message. parse_options() walks
 * the arguments once from left to right; an option that takes a value consumes the argument after
 * it, and the small parsers accept a value only if the whole text fits. The first bad argument
 * ends the walk. Rules that involve two options are checked after the loop, so the options may
 * come in any order. Nothing is opened or run here: the caller must look at the error first and
 * then act on the options.
 */
#include "app/options.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/core/text.hpp"

namespace vw {

// Adjacent strings join into one literal, so the pointer stays valid for the whole run. main()
// prints it after a parse error.
const char* usage() {
    return "usage: voltway [options]\n"
           "  --headless              no window, sound or GPU; each frame is 1/50 s\n"
           "  --scene NAME            start in scene NAME instead of the start-up scene\n"
           "  --profile PATH          profile database (default "
           "$XDG_DATA_HOME/voltway/profile.db)\n"
           "  --seed N                seed of the random generator (default 1)\n"
           "  --clock SECONDS         start the calendar (daily reward) at this many seconds\n"
           "                          since 1970 UTC instead of the system clock\n"
           "  --pref KEY=INT          set an int profile value before start\n"
           "  --pref-str KEY=TEXT     set a text profile value before start\n"
           "  --input FILE            play a timed input script (JSON)\n"
           "  --frames N              stop after N frames\n"
           "  --seconds S             stop after S seconds of game time\n"
           "  --dump FILE             at exit, write the profile and every component's fields\n"
           "  --bench                 print frame-time statistics as JSON at exit\n"
           "  --check-data            load every scene and template, report errors, exit\n"
           "  --data DIR              read game data from DIR\n"
           "  --screenshot FILE --at S  write a PNG of the frame at S seconds of game time, then\n"
           "                          stop (unless --frames or --seconds say otherwise); with\n"
           "                          --headless it is drawn offscreen, with no window\n"
           "  --size WxH              window size in screen units (default 1280x720)\n"
           "  --autopilot             a built-in driver plays the highway runs\n"
           "  --wander SEED           with --autopilot: turns of random driving between its\n"
           "                          turns, 20 s each\n"
           "  --record FILE           at exit, write the session's input as a script that\n"
           "                          --input FILE (same --seed, --scene and profile) replays\n"
           "  --monkey SEED           random presses, drags, back keys, tilts and axes across\n"
           "                          every scene, checking the profile; stops when done\n"
           "  --monkey-actions N      how many (default 10000)\n"
           "  --soak                  watch memory, errors, rigid bodies and whether the\n"
           "                          player's vehicle stays in the world; print a JSON\n"
           "                          report as the last line at exit\n"
           "  --help                  this text\n";
}

namespace {

// At 1/50 s a frame this is 5 * 10^13 frames, and in microseconds 10^18; both fit in a signed
// 64-bit number, which ends near 9.2 * 10^18.
constexpr double kMaxSeconds = 1e12;

template <class T>
bool parse_number(std::string_view s, T& out) {
    if (s.empty()) return false;
    // from_chars skips no spaces, takes no leading plus and ignores the locale. It stops at the
    // first character it can't use, so "12x" yields 12 with the pointer on the x, and the end test
    // refuses it. A number too large for T comes back as an error, and so does a minus sign when T
    // is unsigned.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_double(std::string_view s, double& out) {
    if (!parse_number(s, out)) return false;
    // from_chars reads "inf" and "nan" as valid numbers. A NaN would also slip through the
    // callers' range tests, since both s < 0 and s > kMaxSeconds are false for it.
    return std::isfinite(out);
}

bool split_pair(std::string_view s, std::string& key, std::string_view& value) {
    // The first equals sign splits, so "a=b=c" gives key "a" and value "b=c". "=5" has no key and
    // is refused, while "KEY=" passes with an empty value. The value is a view into the argument,
    // not a copy.
    std::size_t eq = s.find('=');
    if (eq == 0 || eq == std::string_view::npos) return false;
    key.assign(s.substr(0, eq));
    value = s.substr(eq + 1);
    return true;
}

}  // namespace

ParseResult parse_options(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of r that still holds the options read so far, so filled options do not mean
    // success; only an empty error does.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    // Starts at 1 to skip the program name. --help only sets a flag, so a bad option after it is
    // still an error.
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves i forward, so the loop does not read the value again as an option. When the
        // arguments have run out v stays empty, and the messages below then show "".
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--check-data")
            o.check_data = true;
        else if (a == "--bench")
            o.bench = true;
        else if (a == "--soak")
            o.soak = true;
        else if (a == "--scene" || a == "--profile" || a == "--input" || a == "--dump" ||
                 a == "--data" || a == "--record") {
            // "--dump --bench" is a forgotten value, not a file named "--bench".
            if (!value(v) || v.empty() || v.starts_with("--"))
                return fail(cat(a, " needs a value"));
            // The last branch takes whatever is left, which is --data. A new name added to the
            // condition above needs its own branch before it, or its value lands in data_dir.
            std::string s(v);
            if (a == "--scene")
                o.scene = s;
            else if (a == "--profile")
                o.profile = s;
            else if (a == "--input")
                o.input_script = s;
            else if (a == "--dump")
                o.dump = s;
            else if (a == "--record")
                o.record = s;
            else
                o.data_dir = s;
        } else if (a == "--seed") {
            if (!value(v) || !parse_number(v, o.seed))
                return fail(cat("--seed needs a whole number from 0, got \"", v, "\""));
        } else if (a == "--clock") {
            // The upper limit is the one a script's "clock" event has, the start of the year 3000.
            std::int64_t s = 0;
            if (!value(v) || !parse_number(v, s) || s < 0 || s > 32'503'680'000)
                return fail(cat("--clock needs whole seconds since 1970 (UTC), got \"", v, "\""));
            o.clock = s;
        } else if (a == "--frames") {
            std::int64_t n = 0;
            if (!value(v) || !parse_number(v, n) || n < 0)
                return fail(cat("--frames needs a whole number from 0, got \"", v, "\""));
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            // Bounded so that the frame count it becomes fits in 64 bits.
            if (!value(v) || !parse_double(v, s) || s < 0 || s > kMaxSeconds)
                return fail(cat("--seconds needs a number of seconds from 0, got \"", v, "\""));
            o.seconds = s;
        } else if (a == "--pref") {
            std::string key;
            std::string_view num;
            // The 32-bit type does the range check: 3000000000 overflows it and is refused, and so
            // is the empty number in "KEY=".
            std::int32_t n = 0;
            if (!value(v) || !split_pair(v, key, num) || !parse_number(num, n))
                return fail(
                    cat("--pref needs KEY=INT with a 32-bit whole number, got \"", v, "\""));
            // Repeated --pref options add up in the order given, whereas a repeated single-value
            // option keeps the last one.
            o.pref_ints.emplace_back(key, n);
        } else if (a == "--pref-str") {
            std::string key;
            std::string_view text;
            if (!value(v) || !split_pair(v, key, text))
                return fail(cat("--pref-str needs KEY=TEXT, got \"", v, "\""));
            // An empty text is accepted here, so "KEY=" sets the key to "".
            o.pref_strings.emplace_back(key, std::string(text));
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty() || v.starts_with("--"))
                return fail("--screenshot needs the PNG file to write");
            o.screenshot = std::string(v);
        } else if (a == "--at") {
            double s = 0;
            if (!value(v) || !parse_double(v, s) || s < 0 || s > kMaxSeconds)
                return fail(cat("--at needs a number of seconds from 0, got \"", v, "\""));
            o.at = s;
        } else if (a == "--size") {
            // Starting at 0 makes a missing value fail the same test as "x720", which has no
            // width. For "1280x720" x is 4, leaving "1280" and "720"; "1280x720x2" fails because
            // "720x2" is not wholly a number.
            std::size_t x = 0;
            if (value(v)) x = v.find('x');
            int w = 0, h = 0;
            // The tests on x must come first: with no 'x' found, x + 1 would wrap to 0 and the
            // whole text would be read as the height.
            if (x == 0 || x == std::string_view::npos || !parse_number(v.substr(0, x), w) ||
                !parse_number(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384)
                return fail(
                    cat("--size needs WIDTHxHEIGHT from 16x16, such as 1280x720, got \"", v, "\""));
            o.width = w;
            o.height = h;
        } else if (a == "--monkey") {
            std::uint64_t seed = 0;
            if (!value(v) || !parse_number(v, seed))
                return fail(cat("--monkey needs a seed, a whole number from 0, got \"", v, "\""));
            o.monkey = seed;
        } else if (a == "--monkey-actions") {
            // There is an upper limit of 100 million too, which the message does not mention.
            int n = 0;
            if (!value(v) || !parse_number(v, n) || n < 1 || n > 100'000'000)
                return fail(cat("--monkey-actions needs a whole number from 1, got \"", v, "\""));
            o.monkey_actions = n;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--wander") {
            std::uint64_t seed = 0;
            if (!value(v) || !parse_number(v, seed))
                return fail(cat("--wander needs a seed, a whole number from 0, got \"", v, "\""));
            o.wander = seed;
        } else {
            // A plain word that belongs to no option ends up here as well.
            return fail(cat("unknown option \"", a, "\""));
        }
    }
    // These checks wait for the end of the loop because either option of a pair may come first.
    if (o.frames && o.seconds) return fail("give --frames or --seconds, not both");
    if (o.wander && !o.autopilot) return fail("--wander takes turns with --autopilot: give both");
    if (!o.screenshot.empty() && !o.at)
        return fail("--screenshot needs --at S, the game time of the picture in seconds");
    if (o.at && o.screenshot.empty()) return fail("--at needs --screenshot FILE");
    // Without the empty test, a command line with neither option would fail, as two empty names
    // are equal.
    if (!o.record.empty() && o.record == o.input_script)
        return fail("--record and --input name the same file; the recording would replace it");
    return r;
}

}  // namespace vw
