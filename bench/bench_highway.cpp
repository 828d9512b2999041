// What a frame of a highway run costs: a highway scene (the test highway and the real maps with
// their full traffic) played by the autopilot, headless, after ten seconds of warm-up. Reports the
// median and 99th percentile of a frame, the heap allocations of the steady frames inside a run
// (the target is none: a phone stalls on them), and how much of the frame the physics step takes,
// and Bullet's solver within it.
//
// The autopilot restarts the scene when a run ends. The scene load and the run's first second
// (vehicle start-up, first contacts) may allocate: those frames are timed but not counted.
// The frames that end a run (the crash, the end sequence until the restart) are counted apart:
// the crash frame must not stall either, while the end panel's texts may build strings.
// VW_ALLOC_TRACE=N prints the backtraces of the first N counted allocations.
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
// Backtraces are taken as the allocations happen and printed only for frames that count (a
// restart frame allocates by the thousand and would use them all up).
int g_traces_left = 0;
constexpr int kTraceDepth = 24, kTracesPerFrame = 16;
struct Trace {
    std::size_t bytes = 0;
    int depth = 0;
    void* frames[kTraceDepth];
};
Trace g_frame_traces[kTracesPerFrame];
int g_frame_trace_count = 0;

void* counted(std::size_t n) {
    if (g_counting) {
        ++g_allocations;
        if (g_traces_left > 0 && g_frame_trace_count < kTracesPerFrame) {
            Trace& t = g_frame_traces[g_frame_trace_count++];
            g_counting = false;  // backtrace may allocate on its first call
            t.bytes = n;
            t.depth = backtrace(t.frames, kTraceDepth);
            g_counting = true;
        }
    }
    return std::malloc(n ? n : 1);
}

void print_frame_traces(bool frame_counts, const char* kind, long frame, int run) {
    for (int i = 0; frame_counts && i < g_frame_trace_count && g_traces_left > 0; ++i) {
        --g_traces_left;
        std::fprintf(stderr, "--- allocation of %zu bytes in frame %ld of run %d, a%s frame\n",
                     g_frame_traces[i].bytes, frame, run, kind);
        backtrace_symbols_fd(g_frame_traces[i].frames, g_frame_traces[i].depth, 2);
    }
    g_frame_trace_count = 0;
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

// The player vehicle with its run controller (playing, or ending), else null.
vw::GameObject* player_vehicle(vw::Engine& engine) {
    vw::GameObject* player = engine.find_with_tag("Player");
    return player && player->get_component<vw::PlayerHandler>() ? player : nullptr;
}

bool run_over(vw::GameObject& vehicle) {
    return vehicle.get_component<vw::PlayerHandler>()->gameover;
}

const char* const kScenes[] = {"TestHighway", "Town_Highway", "Village_Highway", "Desert_Highway",
                               "Jungle_Highway"};

// Allocations over a kind of frame.
struct Census {
    long frames = 0, allocations = 0, allocating_frames = 0;
    void add(long n) {
        ++frames;
        allocations += n;
        if (n) ++allocating_frames;
    }
    double per_frame() const {
        return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    }
};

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
    if (!player_vehicle(engine)) {
        state.SkipWithError("no run under way after the warm-up");
        return;
    }

    std::vector<double> frame_us;
    frame_us.reserve(state.max_iterations);
    // Steady: the run's frames after its first second. End: the frame a run ends in (the
    // crash, the empty battery) and the end sequence's frames up to the restart.
    Census steady, ending;
    double total_us = 0;
    vw::GameObject* vehicle = nullptr;
    int frames_of_run = 0;
    const vw::PhysicsWorld::StepTimes times_before = host.physics().step_times();
    for (auto _ : state) {
        vw::GameObject* before = player_vehicle(engine);
        frames_of_run = before && before == vehicle ? frames_of_run + 1 : 0;
        vehicle = before;
        const bool was_over = before && run_over(*before);
        const bool counted = before && frames_of_run >= kRunSettleFrames;
        g_allocations = 0;
        g_counting = counted;
        const auto t0 = std::chrono::steady_clock::now();
        host.step();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count();
        g_counting = false;
        frame_us.push_back(us);
        total_us += us;
        // The frame that leaves the scene (the restart) loads the next one: not counted.
        const bool counts =
            counted && player_vehicle(engine) == before && !engine.scene_switch_pending();
        const bool ends = counts && (was_over || run_over(*before));
        print_frame_traces(counts, ends ? "n end" : " steady", frames_of_run,
                           autopilot.runsFinished);
        if (!counts) continue;
        (ends ? ending : steady).add(g_allocations);
    }
    const vw::PhysicsWorld::StepTimes after = host.physics().step_times();

    std::sort(frame_us.begin(), frame_us.end());
    state.counters["median_us"] = frame_us[frame_us.size() / 2];
    state.counters["p99_us"] = frame_us[std::min(frame_us.size() - 1, frame_us.size() * 99 / 100)];
    state.counters["steady_frames"] = static_cast<double>(steady.frames);
    state.counters["allocs_per_steady_frame"] = steady.per_frame();
    state.counters["allocating_frames"] = static_cast<double>(steady.allocating_frames);
    state.counters["end_frames"] = static_cast<double>(ending.frames);
    state.counters["end_allocs"] = static_cast<double>(ending.allocations);
    state.counters["physics_share"] =
        static_cast<double>(after.total_ns - times_before.total_ns) / 1000.0 / total_us;
    state.counters["solver_share"] =
        static_cast<double>(after.solver_ns - times_before.solver_ns) / 1000.0 / total_us;
    state.counters["runs_finished"] = autopilot.runsFinished;
    if (steady.frames == 0) state.SkipWithError("no steady frame was played inside a run");
}
// 15,000 frames: five minutes of game time, several runs and restarts.
BENCHMARK(BM_HighwayFrameAutopilot)
    ->DenseRange(0, std::size(kScenes) - 1)
    ->Iterations(15000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
