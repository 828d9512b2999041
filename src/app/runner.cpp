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

int run(const Options& o) {
    if (o.help) {
        std::fputs(usage(), stdout);
        return 0;
    }
    if (!data_dir_usable(o.data_dir)) return 2;
    if (o.check_data) return check_data(o);

    HostOptions ho;
    ho.data_dir = find_data_dir(o.data_dir, binary_path());
    ho.profile_path = o.profile.empty() ? default_profile_path() : o.profile;
    if (const std::string clash = clashing_files(o, ho.profile_path); !clash.empty()) {
        std::fprintf(stderr, "voltway: %s\n", clash.c_str());
        return 2;
    }
    ho.seed = o.seed;
    ho.headless = o.headless;
    // A window unless headless; a screenshot draws offscreen even then (no window shown).
    // Opened before anything else, so that a machine without one hears only that.
    std::unique_ptr<Window> window;
    std::unique_ptr<Host> made;
    if (!o.headless || !o.screenshot.empty()) {
        WindowOptions wo;
        wo.width = o.width;
        wo.height = o.height;
        wo.visible = !o.headless;
        std::string err;
        if (!Window::can_open(wo, err)) {
            std::fprintf(stderr, "voltway: %s\n", err.c_str());
            return 1;
        }
        // The rest of the game (profile, sound device, services) is made while the window
        // and its GL context open: each takes a good share of the start-up, and neither
        // needs the other.
        std::thread maker([&] { made = std::make_unique<Host>(ho); });
        window = Window::open(wo, err);
        maker.join();
        if (!window) {
            std::fprintf(stderr, "voltway: %s\n", err.c_str());
            return 1;
        }
    } else {
        made = std::make_unique<Host>(ho);
    }
    Host& host = *made;
    Engine& engine = host.engine();
    std::unique_ptr<Display> display;
    if (window) {
        std::string err;
        display = Display::open(engine, host.input(), std::move(window), err);
        if (!display) {
            std::fprintf(stderr, "voltway: %s\n", err.c_str());
            return 1;
        }
        engine.log().info(cat("voltway: drawing with ", display->describe()));
        display->renderer().set_wait_for_gpu(o.bench);
        display->renderer().set_ui(&host.ui().draw_list());
        if (!o.screenshot.empty()) display->renderer().request_screenshot(o.screenshot, *o.at);
    }
    auto shot = [&] {
        return display ? display->renderer().screenshot_state() : Renderer::Shot::none;
    };

    InputScript script;
    if (!o.input_script.empty()) {
        std::string err;
        if (!script.load(o.input_script, err)) {
            std::fprintf(stderr, "voltway: %s\n", err.c_str());
            return 2;
        }
    }
    if (script.cut_short())
        engine.log().info(cat("voltway: ", o.input_script,
                              " was cut short (its session ended without closing it); replaying "
                              "its ",
                              script.size(), " whole event(s)"));
    std::unique_ptr<SessionRecorder> recorder;
    if (!o.record.empty()) {
        recorder = std::make_unique<SessionRecorder>(host, o.record);
        std::string err;
        if (!recorder->open(err)) {
            std::fprintf(stderr, "voltway: %s\n", err.c_str());
            return 1;
        }
        script.set_recorder(recorder.get());
    }
    // A monkey session repeats from its seed alone, so its calendar starts at a fixed date
    // unless one is given; a recorded session pins today's so that its replay meets the same.
    constexpr std::int64_t kMonkeyCalendar = 1'767'225'600;  // 2026-01-01 00:00 UTC
    if (o.clock)
        engine.time().set_calendar_start(*o.clock * Time::kMicros);
    else if (o.monkey)
        engine.time().set_calendar_start(kMonkeyCalendar * Time::kMicros);
    else if (recorder)
        engine.time().set_calendar_start(engine.time().calendar_us() / Time::kMicros *
                                         Time::kMicros);
    if (recorder) recorder->calendar_start(engine.time().calendar_us() / Time::kMicros);
    std::unique_ptr<Monkey> monkey;
    if (o.monkey)
        monkey = std::make_unique<Monkey>(*o.monkey, o.monkey_actions, monkey_scenes(ho.data_dir));
    for (auto& [k, v] : o.pref_ints) host.prefs().set_int(k, v);
    for (auto& [k, v] : o.pref_strings) host.prefs().set_string(k, v);

    const std::string scene = o.scene.empty() ? kStartupScene : o.scene;
    if (!engine.load_scene(scene)) {
        std::fprintf(stderr, "voltway: cannot start in scene \"%s\" (see the errors above)\n",
                     scene.c_str());
        return 1;
    }
    if (o.autopilot) {
        if (recorder) recorder->autopilot_engaged();
        Autopilot::engage(engine);
    }
    std::optional<Wander> wander;
    if (o.wander) wander.emplace(*o.wander);

    std::int64_t frame_limit = -1;
    if (o.frames) frame_limit = *o.frames;
    if (o.seconds) frame_limit = static_cast<std::int64_t>(*o.seconds * 50 + 0.5);
    // A soak's first tenth (at least a minute) fills pools and caches: not growth.
    std::optional<SoakWatch> soak;
    if (o.soak) soak.emplace(std::max<std::int64_t>(3000, frame_limit / 10));
    bool monkey_failed = false;

    std::vector<double> frame_us;
    // Reserved so that recording does not allocate inside the measured loop; capped so that
    // a huge --frames does not ask for all that memory up front.
    if (o.bench)
        frame_us.reserve(frame_limit > 0 ? std::min<std::size_t>(frame_limit, 1 << 22) : 1 << 16);
    const std::int64_t physics_ns_before = host.physics().step_times().total_ns;
    const bool paced = !o.headless;
    Clock::time_point last = Clock::now(), next_deadline = last;
    int held_frames = 0;  // in a row, the window keeping its picture (an idle menu)
    for (std::int64_t n = 0; frame_limit < 0 || n < frame_limit; ++n) {
        if (engine.quit_requested()) break;
        // Paced frames last as long as they take, and resting ones longer: game time says.
        if (paced && o.seconds && engine.time().unscaled_time() >= *o.seconds) break;
        if (monkey) {
            if (frame_limit < 0 && monkey->done()) break;
            monkey->act(host, recorder.get());
        }
        if (wander) wander->act(host);
        script.feed(host);
        // A window session replayed headless runs each frame for as long as it took then.
        std::int64_t real_us = script.frame_us(n + 1, Host::kHeadlessFrameUs);
        if (paced) {
            // Sleep until the frame is due instead of spinning.
            int fps = engine.time().target_frame_rate();
            if (display && held_frames >= kRestAfterHeldFrames) {
                // Nothing on screen has changed for a while: the next frame waits for the
                // player's input, or a tenth of a second for the menu's clocks, whichever
                // comes first.
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
                    last + kRestingFrame - Clock::now());
                display->wait_for_input(static_cast<int>(std::max<long>(wait.count(), 0)));
                next_deadline = Clock::now();
            } else if (fps > 0) {
                next_deadline += std::chrono::microseconds(1'000'000 / fps);
                std::this_thread::sleep_until(next_deadline);
                if (Clock::now() - next_deadline > std::chrono::milliseconds(250))
                    next_deadline = Clock::now();  // fell far behind: do not race to catch up
            }
            Clock::time_point now = Clock::now();
            real_us = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
            last = now;
        }
        if (display) {
            if (!display->pump()) break;  // the player closed the window
            host.ui().set_screen_size(display->renderer().output_width(),
                                      display->renderer().output_height());
            if (recorder)
                recorder->screen_size(display->renderer().output_width(),
                                      display->renderer().output_height());
        }
        Clock::time_point t0 = Clock::now();
        host.step(real_us);
        // A change while resting (a countdown's next second) is looked at again one frame
        // later: the rest goes on if that frame is unchanged, else it is an animation.
        if (display && display->renderer().stats().held)
            ++held_frames;
        else
            held_frames = held_frames >= kRestAfterHeldFrames ? kRestAfterHeldFrames - 1 : 0;
        if (o.bench)
            frame_us.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (recorder) recorder->frame_ran(real_us);
        if (soak) soak->frame_ran(host);
        if (monkey && !monkey->check(host)) {
            monkey_failed = true;
            break;
        }
        if (frame_limit < 0 && shot() != Renderer::Shot::none && shot() != Renderer::Shot::pending)
            break;  // the picture was what this run was for
    }

    // A monkey that stopped early (the game quit, the window closed) did not test what it
    // was asked to; nor did one that never reached a scene of its list.
    if (monkey && !monkey_failed && frame_limit < 0) {
        if (!monkey->done()) {
            std::fprintf(stderr, "voltway: the monkey stopped after %d of %d actions\n",
                         monkey->actions_done(), o.monkey_actions);
            monkey_failed = true;
        } else if (const auto missed = monkey->scenes_missed(); !missed.empty()) {
            std::fprintf(stderr, "voltway: the monkey never reached %s (and %zu more)\n",
                         missed.front().c_str(), missed.size() - 1);
            monkey_failed = true;
        }
    }
    int status = script.failed() || monkey_failed ? 1 : 0;
    if (recorder) {
        std::string err;
        if (!recorder->finish(err)) {
            std::fprintf(stderr, "voltway: %s\n", err.c_str());
            status = 1;
        }
    }
    if (shot() == Renderer::Shot::pending) {
        std::fprintf(stderr, "voltway: the run ended at %.2f s, before --at %.2f; no screenshot\n",
                     engine.time().unscaled_time(), *o.at);
        status = 1;
    } else if (shot() == Renderer::Shot::failed) {
        std::fprintf(stderr, "voltway: %s\n", display->renderer().screenshot_error().c_str());
        status = 1;
    }
    // Measured before the dump, whose text is no part of the run's memory.
    const std::string soak_report = soak ? soak->report(host) : std::string();
    if (!o.dump.empty()) {
        std::string err;
        if (!write_dump(host, o.dump, err)) {
            std::fprintf(stderr, "voltway: %s\n", err.c_str());
            status = 1;
        }
    }
    if (!report_unsaved(host.prefs())) status = 1;
    if (o.bench)
        print_bench(frame_us, (host.physics().step_times().total_ns - physics_ns_before) / 1000.0);
    if (monkey) std::printf("%s\n", monkey->summary().c_str());
    if (soak) std::printf("%s\n", soak_report.c_str());  // the last line, for tools
    std::fflush(stdout);
    return status;
}

}  // namespace vw
