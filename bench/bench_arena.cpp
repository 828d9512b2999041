// What a frame of an arena match costs: the "Arena" scene, headless, six computer-driven cars
// chasing each other and the player's vehicle (held at full throttle and weaving), after five
// seconds of warm-up. A car or the player's vehicle that falls out is put back at a spawn
// point, so every timed frame has all six cars in play. Reports the median and 99th
// percentile of a frame, the allocations of the steady frames, and the share of the physics
// step. A second benchmark times the navigation-mesh build of the arena.
// VW_ALLOC_TRACE=N prints the call stacks of the first N counted allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/host.hpp"
#include "highway/player_handler.hpp"
#include "modes/ai_car_controller.hpp"
#include "modes/arena_handler.hpp"
#include "platform/nav/nav_surface.hpp"
#include "platform/nav/nav_system.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/preferences.hpp"
#include "support/alloc_counter.hpp"

namespace {

constexpr int kWarmUpFrames = 250;  // 5 s

bool start_arena(vw::Host& host) {
    host.prefs().set_string("SceneIndex", "Arena");
    host.prefs().set_int("CarIndex", 0);
    if (!host.engine().load_scene("Arena")) return false;
    host.step_frames(2);
    vw::GameObject* h = host.engine().find("Arena Handler");
    if (!h) return false;
    h->get_component<vw::ArenaHandler>()->SkipIntro();
    return true;
}

// Puts back whatever fell out; true when something had to be (that frame is not steady).
bool keep_everybody_in(vw::Engine& e, vw::ArenaHandler& arena) {
    bool repaired = false;
    for (std::size_t i = 0; i < arena.allAiCars.size(); ++i) {
        vw::GameObject* car = arena.allAiCars[i].get();
        if (!car || car->active_self()) continue;
        car->set_active(true);
        car->transform().set_position(arena.aiSpawn[i]->transform().position());
        car->get_component<vw::Rigidbody>()->set_velocity({});
        repaired = true;
    }
    arena.diedAICars = 0;
    vw::GameObject* player = e.find_with_tag("Player");
    if (player && player->transform().position().y < -2) {
        player->transform().set_position({0, 1, -30});
        player->get_component<vw::Rigidbody>()->set_velocity({});
        if (auto* run = player->get_component<vw::PlayerHandler>()) run->totalEnergy = 100;
        repaired = true;
    }
    return repaired;
}

void BM_ArenaFrame(benchmark::State& state) {
    vw::alloc::trace_from_environment();
    vw::HostOptions options;
    options.quiet = true;
    options.seed = 7;
    vw::Host host(options);
    vw::Engine& engine = host.engine();
    if (!start_arena(host)) {
        state.SkipWithError("the arena did not load");
        return;
    }
    vw::ArenaHandler& arena = *engine.find("Arena Handler")->get_component<vw::ArenaHandler>();
    host.input().set_axis("Vertical", 1);
    host.step_frames(kWarmUpFrames);

    std::vector<double> frame_us;
    frame_us.reserve(state.max_iterations);
    long steady = 0, allocations = 0, allocating = 0, frame = 0;
    double total_us = 0;
    char what[48];
    const vw::PhysicsWorld::StepTimes before = host.physics().step_times();
    const std::int64_t nav_before = host.nav().step_ns();
    for (auto _ : state) {
        // Weave, so the player's vehicle meets the cars rather than a wall.
        host.input().set_axis("Horizontal", (frame++ / 100) % 2 ? 0.6f : -0.6f);
        const bool repaired = keep_everybody_in(engine, arena);
        vw::alloc::reset();
        vw::alloc::set_counting(!repaired);
        const auto t0 = std::chrono::steady_clock::now();
        host.step();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count();
        vw::alloc::set_counting(false);
        frame_us.push_back(us);
        total_us += us;
        std::snprintf(what, sizeof what, "steady frame %ld", frame);
        vw::alloc::end_frame(!repaired, what);
        if (!repaired) {
            ++steady;
            allocations += vw::alloc::allocations();
            if (vw::alloc::allocations()) ++allocating;
        }
    }
    const vw::PhysicsWorld::StepTimes after = host.physics().step_times();
    std::sort(frame_us.begin(), frame_us.end());
    state.counters["median_us"] = frame_us[frame_us.size() / 2];
    state.counters["p99_us"] = frame_us[std::min(frame_us.size() - 1, frame_us.size() * 99 / 100)];
    state.counters["allocs_per_steady_frame"] =
        steady ? static_cast<double>(allocations) / static_cast<double>(steady) : 0;
    state.counters["allocating_frames"] = static_cast<double>(allocating);
    state.counters["physics_share"] =
        static_cast<double>(after.total_ns - before.total_ns) / 1000.0 / total_us;
    state.counters["nav_share"] =
        static_cast<double>(host.nav().step_ns() - nav_before) / 1000.0 / total_us;
    state.counters["nav_agents"] = static_cast<double>(host.nav().agent_count());
}
// 5,000 frames: 100 s of a match.
BENCHMARK(BM_ArenaFrame)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// Range 0: the mesh as the arena loads it, from its baked file; 1: built from the arena's
// colliders, as a scene without a baked mesh (or with a stale one) does.
void BM_ArenaNavMesh(benchmark::State& state) {
    const bool baked = state.range(0) == 0;
    state.SetLabel(baked ? "baked" : "built");
    vw::HostOptions options;
    options.quiet = true;
    vw::Host host(options);
    if (!start_arena(host)) {
        state.SkipWithError("the arena did not load");
        return;
    }
    vw::NavMeshSurface* s = host.engine().find_object_of_type<vw::NavMeshSurface>();
    vw::NavBuildSettings settings;
    settings.cell_size = s->cell_size;
    settings.cell_height = s->cell_height;
    settings.agent_radius = s->agent_radius;
    settings.agent_height = s->agent_height;
    settings.agent_max_climb = s->agent_max_climb;
    settings.agent_max_slope = s->agent_max_slope;
    double recast = 0, detour = 0;
    for (auto _ : state) {
        if (baked)
            s->build();
        else
            host.nav().build(s->layers, settings);
        recast += host.nav().mesh().last_recast_ms();
        detour += host.nav().mesh().last_detour_ms();
    }
    if (baked && !host.nav().last_was_baked()) state.SkipWithError("the baked mesh is stale");
    const double n = static_cast<double>(state.iterations());
    state.counters["recast_ms"] = recast / n;
    state.counters["detour_ms"] = detour / n;
    state.counters["polygons"] = host.nav().mesh().polygon_count();
}
BENCHMARK(BM_ArenaNavMesh)->DenseRange(0, 1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
