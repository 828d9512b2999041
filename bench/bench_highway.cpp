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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <vector>

#include "app/host.hpp"
#include "highway/player_handler.hpp"
#include "modes/autopilot.hpp"
#include "platform/physics/physics_world.hpp"
#include "support/alloc_counter.hpp"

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
    vw::alloc::trace_from_environment();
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
    char what[64];
    const vw::PhysicsWorld::StepTimes times_before = host.physics().step_times();
    for (auto _ : state) {
        vw::GameObject* before = player_vehicle(engine);
        frames_of_run = before && before == vehicle ? frames_of_run + 1 : 0;
        vehicle = before;
        const bool was_over = before && run_over(*before);
        const bool counted = before && frames_of_run >= kRunSettleFrames;
        vw::alloc::reset();
        vw::alloc::set_counting(counted);
        const auto t0 = std::chrono::steady_clock::now();
        host.step();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count();
        vw::alloc::set_counting(false);
        frame_us.push_back(us);
        total_us += us;
        // The frame that leaves the scene (the restart) loads the next one: not counted.
        const bool counts =
            counted && player_vehicle(engine) == before && !engine.scene_switch_pending();
        const bool ends = counts && (was_over || run_over(*before));
        std::snprintf(what, sizeof what, "frame %d of run %d, a%s frame", frames_of_run,
                      autopilot.runsFinished, ends ? "n end" : " steady");
        vw::alloc::end_frame(counts, what);
        if (!counts) continue;
        (ends ? ending : steady).add(vw::alloc::allocations());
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
