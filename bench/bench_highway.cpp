// What a frame of a highway run costs: a highway scene (the test highway and the real maps with
// their full traffic) played by the autopilot, headless, after ten seconds of warm-up. Reports the
// median and 99th percentile of a frame, the heap allocations of the steady frames inside a run
// (the target is none: a phone stalls on them), and how much of the frame the physics step takes,
// and Bullet's solver within it.
//
// The autopilot restarts the scene when a run ends. The scene load, the run's first second
// (vehicle start-up, first contacts), the frame that ends a run (the crash effect builds the
// wreck) and the end sequence may allocate: those frames are timed but not counted.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <vector>

#include "app/host.hpp"
#include "highway/player_handler.hpp"
#include "platform/physics/physics_world.hpp"
#include "vehicles/autopilot.hpp"

// Counts every allocation while `g_counting` is on. Bullet's blocks come from operator new too.
namespace {
bool g_counting = false;
long g_allocations = 0;
int g_traces_left = 0;
void trace_allocation(std::size_t n) {
    // Off while printing: backtrace_symbols itself allocates.
    g_counting = false;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    std::fprintf(stderr, "--- allocation of %zu bytes\n", n);
    backtrace_symbols_fd(frames, depth, 2);
    g_counting = true;
}
void* counted(std::size_t n) {
    if (g_counting) {
        ++g_allocations;
        if (g_traces_left > 0) {
            --g_traces_left;
            trace_allocation(n);
        }
    }
    return std::malloc(n ? n : 1);
}
}  // namespace

// Replacements of the global allocation functions pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
[[gnu::noinline]] void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int kWarmUpFrames = 500;  // 10 s of game time
constexpr int kRunSettleFrames = 50;

// The player vehicle while its run is being played, else null.
vw::GameObject* run_vehicle(vw::Engine& engine) {
    vw::GameObject* player = engine.find_with_tag("Player");
    if (!player) return nullptr;
    vw::PlayerHandler* run = player->get_component<vw::PlayerHandler>();
    return run && !run->gameover ? player : nullptr;
}

const char* const kScenes[] = {"TestHighway", "Town_Highway", "Jungle_Highway"};

void BM_HighwayFrameAutopilot(benchmark::State& state) {
    const char* scene = kScenes[state.range(0)];
    state.SetLabel(scene);
    const char* trace = std::getenv("VW_ALLOC_TRACE");
    g_traces_left = trace ? std::atoi(trace) : 0;
    vw::HostOptions options;
    options.quiet = true;
    options.seed = 7;
    vw::Host host(options);
    vw::Engine& engine = host.engine();
    if (!engine.load_scene(scene)) {
        state.SkipWithError("the scene did not load");  // the label names it
        return;
    }
    vw::Autopilot& autopilot = vw::Autopilot::engage(engine);
    host.step_frames(kWarmUpFrames);
    if (!run_vehicle(engine)) {
        state.SkipWithError("no run under way after the warm-up");
        return;
    }

    std::vector<double> frame_us;
    frame_us.reserve(state.max_iterations);
    long run_frames = 0, run_allocations = 0, allocating_frames = 0;
    double total_us = 0;
    vw::GameObject* vehicle = nullptr;
    int frames_of_run = 0;
    const vw::PhysicsWorld::StepTimes times_before = host.physics().step_times();
    for (auto _ : state) {
        vw::GameObject* before = run_vehicle(engine);
        frames_of_run = before && before == vehicle ? frames_of_run + 1 : 0;
        vehicle = before;
        const bool steady = before && frames_of_run >= kRunSettleFrames;
        g_allocations = 0;
        g_counting = steady;
        const auto t0 = std::chrono::steady_clock::now();
        host.step();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count();
        g_counting = false;
        frame_us.push_back(us);
        total_us += us;
        if (steady && run_vehicle(engine) == before) {
            ++run_frames;
            run_allocations += g_allocations;
            if (g_allocations) ++allocating_frames;
        }
    }
    const vw::PhysicsWorld::StepTimes after = host.physics().step_times();

    std::sort(frame_us.begin(), frame_us.end());
    state.counters["median_us"] = frame_us[frame_us.size() / 2];
    state.counters["p99_us"] = frame_us[std::min(frame_us.size() - 1, frame_us.size() * 99 / 100)];
    state.counters["steady_frames"] = static_cast<double>(run_frames);
    state.counters["allocs_per_steady_frame"] =
        run_frames ? static_cast<double>(run_allocations) / static_cast<double>(run_frames) : 0;
    state.counters["allocating_frames"] = static_cast<double>(allocating_frames);
    state.counters["physics_share"] =
        static_cast<double>(after.total_ns - times_before.total_ns) / 1000.0 / total_us;
    state.counters["solver_share"] =
        static_cast<double>(after.solver_ns - times_before.solver_ns) / 1000.0 / total_us;
    state.counters["runs_finished"] = autopilot.runsFinished;
    if (run_frames == 0) state.SkipWithError("no steady frame was played inside a run");
}
// 15,000 frames: five minutes of game time, several runs and restarts.
BENCHMARK(BM_HighwayFrameAutopilot)
    ->DenseRange(0, std::size(kScenes) - 1)
    ->Iterations(15000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
