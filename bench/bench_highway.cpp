// What a frame of a highway run costs: the test highway played by the autopilot, headless,
// after ten seconds of warm-up. Reports the median and 99th percentile of a frame, the
// heap allocations of the steady frames inside a run (the target is none: a phone stalls on them),
// and how much of the frame the physics step takes, and Bullet's solver within it.
//
// The autopilot restarts the scene when a run ends. The scene load, the run's first second
// (vehicle start-up, first contacts), the frame that ends a run (the crash effect builds the
// wreck) and the end sequence may allocate: those frames are timed but not counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "app/host.hpp"
#include "highway/player_handler.hpp"
#include "platform/physics/physics_world.hpp"
#include "vehicles/autopilot.hpp"

// Counts every allocation while `g_counting` is on: operator new and Bullet's own allocator.
namespace {
bool g_counting = false;
long g_allocations = 0;
void* counted(std::size_t n) {
    if (g_counting) ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* bullet_alloc(std::size_t n) {
    return counted(n);
}
void bullet_free(void* p) {
    std::free(p);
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

void BM_HighwayFrameAutopilot(benchmark::State& state) {
    // Set before the world exists, so that every Bullet block is freed by the free it came from.
    btAlignedAllocSetCustom(bullet_alloc, bullet_free);
    vw::HostOptions options;
    options.quiet = true;
    options.seed = 7;
    vw::Host host(options);
    vw::Engine& engine = host.engine();
    if (!engine.load_scene("TestHighway")) {
        state.SkipWithError("the TestHighway scene did not load");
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
BENCHMARK(BM_HighwayFrameAutopilot)->Iterations(15000)->Unit(benchmark::kMicrosecond);

}  // namespace
