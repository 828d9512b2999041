// What a drawn frame of a highway run costs, and where its memory goes: the real maps played by
// the autopilot at 1280x720 on an offscreen window (software GL where there is no GPU), every
// frame waited for until drawn. Reports the median frame, the slowest frame after the first
// second (the target is none over 100 ms) and how many frames took longer than 16 and 100 ms,
// the resident memory after each stage of start-up and at the peak; the slow frames themselves
// go to standard error with their number, to find what they were.
//
// Without a display: SDL_VIDEODRIVER=offscreen build/release/bench/bench_render
// VW_RENDER_FRAMES=N plays N frames instead of 1,500; VW_SLOW_FRAME_MS=N lists the frames over N
// ms instead of 100; VW_HEAP_NOTES=1 prints the resident memory
// and the heap after each stage; with MESA_SHADER_CACHE_DIR set, each slow frame also says how
// many compiled programs the driver has stored (a frame that added some waited for them).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/host.hpp"
#include "modes/autopilot.hpp"
#include "platform/render/display.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/ui_system.hpp"

namespace {

constexpr int kDefaultFrames = 1500;  // 30 s of game time; VW_RENDER_FRAMES asks for more
constexpr int kFirstSecond = 50;      // start-up frames, not held to the 100 ms mark
constexpr double kSlowFrameUs = 1e5;  // 100 ms

// Frames slower than this after the first second are listed on standard error: 100 ms, or
// VW_SLOW_FRAME_MS to hunt for smaller hitches.
double listed_frame_us() {
    const char* ms = std::getenv("VW_SLOW_FRAME_MS");
    return ms && std::atof(ms) > 0 ? std::atof(ms) * 1000 : kSlowFrameUs;
}

double resident_mb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Shader variants the GL driver has compiled so far, when it keeps them on disk
// (MESA_SHADER_CACHE_DIR): a frame that adds some waited for the compiler.
long cached_shaders() {
    const char* dir = std::getenv("MESA_SHADER_CACHE_DIR");
    if (!dir) return -1;
    std::error_code ec;
    long n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) ++n;
    return n;
}

void heap_note(const char* stage) {
    if (!std::getenv("VW_HEAP_NOTES")) return;
    struct mallinfo2 m = mallinfo2();
    std::fprintf(stderr,
                 "%-12s rss %6.1f MB  heap in use %6.1f MB  mmapped %6.1f MB  free %6.1f MB\n",
                 stage, resident_mb(), double(m.uordblks) / 1048576, double(m.hblkhd) / 1048576,
                 double(m.fordblks) / 1048576);
}

double peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

const char* const kScenes[] = {"Town_Highway", "Village_Highway", "Desert_Highway",
                               "Jungle_Highway"};

void BM_RenderedHighway(benchmark::State& state) {
    const char* scene = kScenes[state.range(0)];
    // The player's quality level: 0 low (half resolution), 1 medium (full), 2 high (full, with
    // the sun's shadow map).
    const int quality = static_cast<int>(state.range(1));
    state.SetLabel(std::string(scene) + (quality == 2   ? " high"
                                         : quality == 1 ? " medium"
                                                        : " low"));
    for (auto _ : state) {
        const double at_start = resident_mb();
        vw::WindowOptions wo;
        wo.width = 1280;
        wo.height = 720;
        wo.visible = false;
        std::string err;
        std::unique_ptr<vw::Window> window = vw::Window::open(wo, err);
        if (!window) {
            state.SkipWithError(err.c_str());
            return;
        }
        const double with_window = resident_mb();
        heap_note("window");
        vw::HostOptions options;
        options.quiet = true;
        options.seed = 7;
        vw::Host host(options);
        vw::Engine& engine = host.engine();
        std::unique_ptr<vw::Display> display =
            vw::Display::open(engine, host.input(), std::move(window), err);
        if (!display) {
            state.SkipWithError(err.c_str());
            return;
        }
        display->renderer().set_wait_for_gpu(true);
        display->renderer().set_ui(&host.ui().draw_list());
        const double with_display = resident_mb();
        heap_note("renderer");
        engine.prefs().set_int("GraphicsQuality", quality);
        if (!engine.load_scene(scene)) {
            state.SkipWithError("the scene did not load");
            return;
        }
        vw::Autopilot& autopilot = vw::Autopilot::engage(engine);
        const double with_scene = resident_mb();
        heap_note("scene");

        const char* frames_env = std::getenv("VW_RENDER_FRAMES");
        const int frames =
            frames_env ? std::max(kFirstSecond + 1, std::atoi(frames_env)) : kDefaultFrames;
        std::vector<double> frame_us;
        frame_us.reserve(static_cast<std::size_t>(frames));
        double first_frame_mb = 0;
        const double listed_us = listed_frame_us();
        int runs = autopilot.runsFinished, loaded_at = 0;
        for (int n = 0; n < frames; ++n) {
            display->pump();
            host.ui().set_screen_size(display->renderer().output_width(),
                                      display->renderer().output_height());
            const auto t0 = std::chrono::steady_clock::now();
            host.step();
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count();
            frame_us.push_back(us);
            if (n == 0) first_frame_mb = resident_mb();
            if (n == 0 || n == 1 || n == 10 || n == 100 || n == frames - 1) {
                char stage[32];
                std::snprintf(stage, sizeof stage, "frame %d", n);
                heap_note(stage);
            }
            if (n >= kFirstSecond && us > listed_us)
                std::fprintf(
                    stderr,
                    "%s: frame %d took %.1f ms (%d frames after the last load, %ld shaders "
                    "cached)\n",
                    scene, n, us / 1000, n - loaded_at, cached_shaders());
            if (autopilot.runsFinished != runs) {
                runs = autopilot.runsFinished;
                loaded_at = n + 1;  // the restart loads the scene at the end of this frame
            }
        }
        const double slowest_later =
            *std::max_element(frame_us.begin() + kFirstSecond, frame_us.end());
        const auto over = [&](double limit) {
            return double(std::count_if(frame_us.begin() + kFirstSecond, frame_us.end(),
                                        [&](double us) { return us > limit; }));
        };
        state.counters["first_frame_ms"] = frame_us.front() / 1000;
        state.counters["over_16ms"] = over(16000);
        state.counters["over_100ms"] = over(kSlowFrameUs);
        state.counters["max_after_1s_ms"] = slowest_later / 1000;
        std::sort(frame_us.begin(), frame_us.end());
        state.counters["median_ms"] = frame_us[frame_us.size() / 2] / 1000;
        state.counters["rss_start_mb"] = at_start;
        state.counters["rss_window_mb"] = with_window;
        state.counters["rss_display_mb"] = with_display;
        state.counters["rss_scene_mb"] = with_scene;
        state.counters["rss_first_frame_mb"] = first_frame_mb;
        state.counters["rss_end_mb"] = resident_mb();
        state.counters["peak_rss_mb"] = peak_mb();
    }
}
// One run per map: a process's peak memory is that of its largest map so far, so run a
// single map (--benchmark_filter=BM_RenderedHighway/3/1) for its own peak.
BENCHMARK(BM_RenderedHighway)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kScenes) - 1, 1), {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
