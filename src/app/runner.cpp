#include "app/runner.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/dump.hpp"
#include "app/host.hpp"
#include "app/input_script.hpp"
#include "app/monkey.hpp"
#include "app/record.hpp"
#include "app/same_file.hpp"
#include "app/soak.hpp"
#include "app/wander.hpp"
#include "modes/autopilot.hpp"
#include "platform/core/scene_loader.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/display.hpp"
#include "platform/render/model_check.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/services_config.hpp"
#include "platform/ui/ui_system.hpp"

namespace vw {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A window whose picture has stayed the same for this many frames in a row (a menu nobody
// touches) rests: its frames come at kRestingFrame, or at once when input arrives. Its
// clocks still run; a change is looked at again a frame later, and two changed frames in a row
// (an animation) bring back the full rate.
constexpr int kRestAfterHeldFrames = 25;
constexpr auto kRestingFrame = std::chrono::milliseconds(100);

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// `physics_us` is the time the frames spent in the physics step, which the report shows as
// a share of all of the frames' time.
void print_bench(std::vector<double>& us, double physics_us) {
    const std::size_t frames = us.size();
    double total_us = 0;
    for (double f : us) total_us += f;
    if (us.empty()) us.push_back(0);
    std::sort(us.begin(), us.end());
    auto at = [&](double q) {
        std::size_t i = static_cast<std::size_t>(q * (us.size() - 1) + 0.5);
        return us[std::min(i, us.size() - 1)];
    };
    std::printf(
        "{\"frames\": %zu, \"frame_us\": {\"median\": %.1f, \"p99\": %.1f, \"max\": %.1f}, "
        "\"physics_share\": %.3f, \"peak_rss_mb\": %.1f}\n",
        frames, at(0.5), at(0.99), us.back(), total_us > 0 ? physics_us / total_us : 0.0,
        peak_rss_mb());
    std::fflush(stdout);
}

std::string binary_path() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// Every scene of the data folder a player can reach, for the monkey to visit in turn; bench
// and test scenes are left out.
std::vector<std::string> monkey_scenes(const std::string& data_dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data_dir + "/scenes", ec)) {
        std::string n = e.path().stem().string();
        if (e.path().extension() != ".json" || n.starts_with("Bench") || n.starts_with("Test"))
            continue;
        names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A --data folder the game cannot even look at (no permission, a name too long) is a bad
// command line, said in one line, not an exception from the file system.
bool data_dir_usable(const std::string& dir) {
    if (dir.empty()) return true;
    std::error_code ec;
    (void)fs::status(dir, ec);
    if (!ec) (void)fs::status(fs::path(dir) / "scenes", ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        std::fprintf(stderr, "voltway: --data %s cannot be inspected: %s\n", dir.c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

// Says what a session could not save, once the store has had its last try.
bool report_unsaved(Preferences& prefs) {
    prefs.commit_frame();  // what the last frame wrote, as quitting saves it anyway
    prefs.flush();
    const Preferences::Unsaved u = prefs.unsaved();
    if (u.keys.empty()) return true;
    std::string keys;
    for (std::size_t i = 0; i < u.keys.size() && i < 8; ++i) keys += cat(i ? ", " : "", u.keys[i]);
    if (u.keys.size() > 8) keys += cat(" and ", u.keys.size() - 8, " more");
    std::fprintf(stderr,
                 "voltway: the profile could not be saved to %s; the newest value of %zu key(s) "
                 "is lost: %s (%s)\n",
                 u.path.c_str(), u.keys.size(), keys.c_str(), u.why.c_str());
    return false;
}

int check_data(const Options& o) {
    HostOptions ho;
    ho.data_dir = find_data_dir(o.data_dir, binary_path());
    ho.quiet = true;
    std::error_code ec;
    // A mistyped --data must not pass as "nothing to check".
    if (!std::filesystem::is_directory(ho.data_dir + "/scenes", ec)) {
        std::fprintf(stderr, "check-data: %s has no scenes folder\n", ho.data_dir.c_str());
        return 1;
    }
    Host host(ho);
    std::vector<std::string> errors = host.engine().loader().check_all();
    // The services' settings are data too: broken ones would turn ads and links off in play.
    const std::string services = ho.data_dir + "/services.json";
    ServicesConfig config;
    std::string why;
    if (fs::exists(services, ec) && !load_services_config(services, config, why))
        errors.push_back(why);
    for (std::string& e : check_model_assets(ho.data_dir)) errors.push_back(std::move(e));
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "check-data: %zu error(s) in %s\n", errors.size(),
                     ho.data_dir.c_str());
        return 1;
    }
    std::printf("check-data: every scene, template and model in %s loads\n", ho.data_dir.c_str());
    return 0;
}

}  // namespace

std::string find_data_dir(const std::string& given, const std::string& binary) {
    if (!given.empty()) return given;
    if (!binary.empty()) {
        const fs::path dir = fs::path(binary).parent_path();
        for (const fs::path& candidate :
             {dir / ".." / "share" / "voltway" / "data", dir / "data"}) {
            std::error_code ec;
            if (fs::is_directory(candidate / "scenes", ec))
                return fs::weakly_canonical(candidate, ec).string();
        }
    }
    return VOLTWAY_DATA_DIR;
}

namespace {

// Everything one run of the game holds from its set-up to its report. Members are destroyed
// in reverse: the recorder and the display let go of the host before it goes.
struct Session {
    explicit Session(const Options& options) : o(options) {}

    const Options& o;
    HostOptions ho;
    std::unique_ptr<Host> host;
    std::unique_ptr<Display> display;
    InputScript script;
    std::unique_ptr<SessionRecorder> recorder;
    std::unique_ptr<Monkey> monkey;
    std::optional<Wander> wander;
    std::optional<SoakWatch> soak;
    std::int64_t frame_limit = -1;
    std::int64_t frames_run = 0;
    bool monkey_failed = false;
    std::vector<double> frame_us;  // --bench: each frame's CPU time
    std::int64_t physics_ns_before = 0;
    // A window's frames are paced to the clock, and rest while the picture holds.
    bool paced = false;
    Clock::time_point last{}, next_deadline{};
    int held_frames = 0;  // in a row, the window keeping its picture (an idle menu)

    Renderer::Shot shot() const {
        return display ? display->renderer().screenshot_state() : Renderer::Shot::none;
    }
};

// An exit status when the run ends before its first frame.
using Stop = std::optional<int>;

void say(const std::string& why) {
    std::fprintf(stderr, "voltway: %s\n", why.c_str());
}

Stop fail(const std::string& why, int status) {
    say(why);
    return status;
}

// A window unless headless; a screenshot draws offscreen even then (no window shown).
// Opened before anything else, so that a machine without one hears only that.
Stop open_host(Session& s) {
    const Options& o = s.o;
    std::unique_ptr<Window> window;
    if (!o.headless || !o.screenshot.empty()) {
        WindowOptions wo;
        wo.width = o.width;
        wo.height = o.height;
        wo.visible = !o.headless;
        std::string err;
        if (!Window::can_open(wo, err)) return fail(err, 1);
        // The rest of the game (profile, sound device, services) is made while the window
        // and its GL context open: each takes a good share of the start-up, and neither
        // needs the other.
        std::thread maker([&] { s.host = std::make_unique<Host>(s.ho); });
        window = Window::open(wo, err);
        maker.join();
        if (!window) return fail(err, 1);
    } else {
        s.host = std::make_unique<Host>(s.ho);
    }
    if (!window) return std::nullopt;
    Engine& engine = s.host->engine();
    std::string err;
    s.display = Display::open(engine, s.host->input(), std::move(window), err);
    if (!s.display) return fail(err, 1);
    engine.log().info(cat("voltway: drawing with ", s.display->describe()));
    Renderer& renderer = s.display->renderer();
    renderer.set_wait_for_gpu(o.bench);
    renderer.set_ui(&s.host->ui().draw_list());
    if (!o.screenshot.empty()) renderer.request_screenshot(o.screenshot, *o.at);
    return std::nullopt;
}

Stop open_script_and_recorder(Session& s) {
    const Options& o = s.o;
    std::string err;
    if (!o.input_script.empty() && !s.script.load(o.input_script, err)) return fail(err, 2);
    if (s.script.cut_short())
        s.host->engine().log().info(
            cat("voltway: ", o.input_script,
                " was cut short (its session ended without closing it); replaying its ",
                s.script.size(), " whole event(s)"));
    if (o.record.empty()) return std::nullopt;
    s.recorder = std::make_unique<SessionRecorder>(*s.host, o.record);
    if (!s.recorder->open(err)) return fail(err, 1);
    s.script.set_recorder(s.recorder.get());
    return std::nullopt;
}

// A monkey session repeats from its seed alone, so its calendar starts at a fixed date
// unless one is given; a recorded session pins today's so that its replay meets the same.
void start_calendar(Session& s) {
    constexpr std::int64_t kMonkeyCalendar = 1'767'225'600;  // 2026-01-01 00:00 UTC
    Time& time = s.host->engine().time();
    if (s.o.clock)
        time.set_calendar_start(*s.o.clock * Time::kMicros);
    else if (s.o.monkey)
        time.set_calendar_start(kMonkeyCalendar * Time::kMicros);
    else if (s.recorder)
        time.set_calendar_start(time.calendar_us() / Time::kMicros * Time::kMicros);
    if (s.recorder) s.recorder->calendar_start(time.calendar_us() / Time::kMicros);
}

// The profile values of the command line, the first scene and whoever plays it.
Stop start_play(Session& s) {
    const Options& o = s.o;
    Engine& engine = s.host->engine();
    if (o.monkey)
        s.monkey =
            std::make_unique<Monkey>(*o.monkey, o.monkey_actions, monkey_scenes(s.ho.data_dir));
    for (auto& [k, v] : o.pref_ints) s.host->prefs().set_int(k, v);
    for (auto& [k, v] : o.pref_strings) s.host->prefs().set_string(k, v);

    const std::string scene = o.scene.empty() ? kStartupScene : o.scene;
    if (!engine.load_scene(scene))
        return fail(cat("cannot start in scene \"", scene, "\" (see the errors above)"), 1);
    if (o.autopilot) {
        if (s.recorder) s.recorder->autopilot_engaged();
        Autopilot::engage(engine);
    }
    if (o.wander) s.wander.emplace(*o.wander);
    return std::nullopt;
}

void start_frames(Session& s) {
    const Options& o = s.o;
    if (o.frames) s.frame_limit = *o.frames;
    if (o.seconds) s.frame_limit = static_cast<std::int64_t>(*o.seconds * 50 + 0.5);
    // A soak's first tenth (at least a minute) fills pools and caches: not growth.
    if (o.soak) s.soak.emplace(std::max<std::int64_t>(3000, s.frame_limit / 10));
    // Reserved so that recording does not allocate inside the measured loop; capped so that
    // a huge --frames does not ask for all that memory up front.
    if (o.bench)
        s.frame_us.reserve(s.frame_limit > 0 ? std::min<std::size_t>(s.frame_limit, 1 << 22)
                                             : 1 << 16);
    s.physics_ns_before = s.host->physics().step_times().total_ns;
    s.paced = !o.headless;
    s.last = s.next_deadline = Clock::now();
}

Stop set_up(Session& s) {
    const Options& o = s.o;
    s.ho.data_dir = find_data_dir(o.data_dir, binary_path());
    s.ho.profile_path = o.profile.empty() ? default_profile_path() : o.profile;
    if (const std::string clash = clashing_files(o, s.ho.profile_path); !clash.empty())
        return fail(clash, 2);
    s.ho.seed = o.seed;
    s.ho.headless = o.headless;
    if (Stop stop = open_host(s)) return stop;
    if (Stop stop = open_script_and_recorder(s)) return stop;
    start_calendar(s);
    if (Stop stop = start_play(s)) return stop;
    start_frames(s);
    return std::nullopt;
}

// Sleeps until the frame is due instead of spinning; returns how long the frame that
// ends now really took.
std::int64_t pace(Session& s) {
    Display* display = s.display.get();
    const int fps = s.host->engine().time().target_frame_rate();
    if (display && s.held_frames >= kRestAfterHeldFrames) {
        // Nothing on screen has changed for a while: the next frame waits for the player's
        // input, or a tenth of a second for the menu's clocks, whichever comes first.
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(s.last + kRestingFrame - Clock::now());
        display->wait_for_input(static_cast<int>(std::max<long>(wait.count(), 0)));
        s.next_deadline = Clock::now();
    } else if (fps > 0) {
        s.next_deadline += std::chrono::microseconds(1'000'000 / fps);
        std::this_thread::sleep_until(s.next_deadline);
        if (Clock::now() - s.next_deadline > std::chrono::milliseconds(250))
            s.next_deadline = Clock::now();  // fell far behind: do not race to catch up
    }
    const Clock::time_point now = Clock::now();
    const std::int64_t real_us =
        std::chrono::duration_cast<std::chrono::microseconds>(now - s.last).count();
    s.last = now;
    return real_us;
}

// The run's next frame, from what feeds its input to the checks after it. False when the
// run ends here (its frames are done, the game quit, the window closed, the monkey found a
// problem, the picture it was for is taken); the frame may then not have run.
bool frame(Session& s) {
    const Options& o = s.o;
    Host& host = *s.host;
    Engine& engine = host.engine();
    if (s.frame_limit >= 0 && s.frames_run >= s.frame_limit) return false;
    if (engine.quit_requested()) return false;
    // Paced frames last as long as they take, and resting ones longer: game time says.
    if (s.paced && o.seconds && engine.time().unscaled_time() >= *o.seconds) return false;
    if (s.monkey) {
        if (s.frame_limit < 0 && s.monkey->done()) return false;
        s.monkey->act(host, s.recorder.get());
    }
    if (s.wander) s.wander->act(host);
    s.script.feed(host);
    // A window session replayed headless runs each frame for as long as it took then.
    std::int64_t real_us = s.script.frame_us(s.frames_run + 1, Host::kHeadlessFrameUs);
    if (s.paced) real_us = pace(s);
    if (Display* display = s.display.get()) {
        if (!display->pump()) return false;  // the player closed the window
        const int width = display->renderer().output_width();
        const int height = display->renderer().output_height();
        host.ui().set_screen_size(width, height);
        if (s.recorder) s.recorder->screen_size(width, height);
    }
    const Clock::time_point t0 = Clock::now();
    host.step(real_us);
    ++s.frames_run;
    // A change while resting (a countdown's next second) is looked at again one frame
    // later: the rest goes on if that frame is unchanged, else it is an animation.
    if (s.display && s.display->renderer().stats().held)
        ++s.held_frames;
    else
        s.held_frames = s.held_frames >= kRestAfterHeldFrames ? kRestAfterHeldFrames - 1 : 0;
    if (o.bench)
        s.frame_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (s.recorder) s.recorder->frame_ran(real_us);
    if (s.soak) s.soak->frame_ran(host);
    if (s.monkey && !s.monkey->check(host)) {
        s.monkey_failed = true;
        return false;
    }
    // The picture was what this run was for.
    return !(s.frame_limit < 0 && s.shot() != Renderer::Shot::none &&
             s.shot() != Renderer::Shot::pending);
}

// The desktop's frame loop: frames one after another until the run ends.
void run_frames(Session& s) {
    while (frame(s)) {
    }
}

// A monkey that stopped early (the game quit, the window closed) did not test what it was
// asked to; nor did one that never reached a scene of its list.
void judge_monkey(Session& s) {
    if (!s.monkey || s.monkey_failed || s.frame_limit >= 0) return;
    if (!s.monkey->done()) {
        std::fprintf(stderr, "voltway: the monkey stopped after %d of %d actions\n",
                     s.monkey->actions_done(), s.o.monkey_actions);
        s.monkey_failed = true;
    } else if (const auto missed = s.monkey->scenes_missed(); !missed.empty()) {
        std::fprintf(stderr, "voltway: the monkey never reached %s (and %zu more)\n",
                     missed.front().c_str(), missed.size() - 1);
        s.monkey_failed = true;
    }
}

// Whether the recording, the screenshot, the dump and the profile were all written.
bool finish_outputs(Session& s) {
    bool ok = true;
    std::string err;
    if (s.recorder && !s.recorder->finish(err)) {
        say(err);
        ok = false;
    }
    if (s.shot() == Renderer::Shot::pending) {
        std::fprintf(stderr, "voltway: the run ended at %.2f s, before --at %.2f; no screenshot\n",
                     s.host->engine().time().unscaled_time(), *s.o.at);
        ok = false;
    } else if (s.shot() == Renderer::Shot::failed) {
        say(s.display->renderer().screenshot_error());
        ok = false;
    }
    return ok;
}

// The run's outcome: its outputs, then the figures, one line each, on standard output.
int report(Session& s) {
    const Options& o = s.o;
    Host& host = *s.host;
    judge_monkey(s);
    int status = s.script.failed() || s.monkey_failed ? 1 : 0;
    if (!finish_outputs(s)) status = 1;
    // Measured before the dump, whose text is no part of the run's memory.
    const std::string soak_report = s.soak ? s.soak->report(host) : std::string();
    std::string err;
    if (!o.dump.empty() && !write_dump(host, o.dump, err)) {
        say(err);
        status = 1;
    }
    if (!report_unsaved(host.prefs())) status = 1;
    if (o.bench)
        print_bench(s.frame_us,
                    (host.physics().step_times().total_ns - s.physics_ns_before) / 1000.0);
    if (s.monkey) std::printf("%s\n", s.monkey->summary().c_str());
    if (s.soak) std::printf("%s\n", soak_report.c_str());  // the last line, for tools
    std::fflush(stdout);
    return status;
}

}  // namespace

int run(const Options& o) {
    if (o.help) {
        std::fputs(usage(), stdout);
        return 0;
    }
    if (!data_dir_usable(o.data_dir)) return 2;
    if (o.check_data) return check_data(o);
    Session s(o);
    if (Stop stop = set_up(s)) return *stop;
    run_frames(s);
    return report(s);
}

}  // namespace vw
