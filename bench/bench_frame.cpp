// What the engine core costs a frame, and what loading costs. The frame loop's own overhead
// has to stay small against 10,000 components (under 0.5 us per component per frame), a
// steady frame must not touch the heap (an allocation is a stall waiting to happen on a
// phone), and a 50-object template must instantiate fast enough to spawn traffic mid-run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/host.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/scene_loader.hpp"
#include "support/alloc_counter.hpp"

namespace vw {
namespace {

// ---- components with the hooks a typical game component overrides -------------------------

class BenchMover : public Component {
  public:
    float speed = 1;
    float distance = 0;
    int fixed_steps = 0;
    void fixed_update() override { ++fixed_steps; }
    void update() override { distance += speed * engine().time().delta_time(); }
};

VW_COMPONENT(BenchMover) {
    t.field("speed", &BenchMover::speed);
}

// Everything a steady frame of the game does besides plain hooks: a sequence per kind of
// wait, a repeating call, a message and a lookup each frame.
class BenchBusy : public Component {
  public:
    int pings = 0;
    int turns = 0;
    Ref<GameObject> peer;
    void Ping() { ++pings; }
    void start() override {
        start_sequence("frames", every_frame());
        start_sequence("timed", every_tenth());
        start_sequence("late", every_end_of_frame());
        invoke_repeating("Ping", 0.1f, 0.1f);
    }
    void update() override {
        if (peer) engine().send_message(*peer, "Ping", false);
        if (engine().find("Busy/Child")) ++turns;
    }

  private:
    Sequence every_frame() {
        for (;;) {
            co_await next_frame();
            ++turns;
        }
    }
    Sequence every_tenth() {
        for (;;) {
            co_await wait(0.1);
            co_await wait_realtime(0.05);
        }
    }
    Sequence every_end_of_frame() {
        for (;;) co_await end_of_frame();
    }
};

VW_COMPONENT(BenchBusy) {
    t.field("peer", &BenchBusy::peer);
    t.op("Ping", &BenchBusy::Ping);
}

class BenchPart : public Component {
  public:
    int id = 0;
    Ref<GameObject> next;
    Ref<BenchPart> root_part;
    std::vector<Ref<GameObject>> siblings;
};

VW_COMPONENT(BenchPart) {
    t.field("id", &BenchPart::id);
    t.field("next", &BenchPart::next);
    t.field("root_part", &BenchPart::root_part);
    t.field("siblings", &BenchPart::siblings);
}

constexpr std::int64_t kFrameUs = 20'000;

void populate(Engine& engine, int components) {
    for (int i = 0; i < components; ++i) engine.create_object("Mover").add_component<BenchMover>();
}

// ---- the frame loop -------------------------------------------------------------------------

void BM_FrameLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    populate(engine, n);
    engine.run_frame(kFrameUs);  // starts everyone
    for (auto _ : state) engine.run_frame(kFrameUs);
    // Time per component per frame: update and one fixed_update each.
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Counts heap allocations over 1,000 frames after a warm-up, in the bare engine and in the
// full host (input and the preferences store take part in every frame there).
template <class World>
void steady_frames_allocate_nothing(benchmark::State& state, World& world, Engine& engine) {
    GameObject& busy = engine.create_object("Busy");
    engine.create_object("Child", &busy);
    auto& b = busy.add_component<BenchBusy>();
    GameObject& peer = engine.create_object("Peer");
    peer.add_component<BenchBusy>();
    b.peer = &peer;
    populate(engine, 1000);
    for (int i = 0; i < 200; ++i) world.step();  // every sequence has waited at least once

    // A zero means nothing unless the counter sees allocations at all.
    alloc::reset();
    alloc::set_counting(true);
    benchmark::DoNotOptimize(std::make_unique<std::string>(100, 'x'));
    alloc::set_counting(false);
    if (alloc::allocations() == 0) {
        state.SkipWithError("allocations are not being counted");
        return;
    }
    long long allocations = 0;
    for (auto _ : state) {
        alloc::reset();
        alloc::set_counting(true);
        for (int i = 0; i < 1000; ++i) world.step();
        alloc::set_counting(false);
        allocations += alloc::allocations();
    }
    state.counters["allocations_per_1000_frames"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) state.SkipWithError("a steady frame allocated");
}

struct BareWorld {
    Engine engine;
    void step() { engine.run_frame(kFrameUs); }
};

void BM_SteadyFrameAllocations_Engine(benchmark::State& state) {
    BareWorld w;
    steady_frames_allocate_nothing(state, w, w.engine);
}
BENCHMARK(BM_SteadyFrameAllocations_Engine)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SteadyFrameAllocations_Host(benchmark::State& state) {
    HostOptions o;
    o.quiet = true;
    Host host(o);
    steady_frames_allocate_nothing(state, host, host.engine());
}
BENCHMARK(BM_SteadyFrameAllocations_Host)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- loading ------------------------------------------------------------------------------

// A car-sized template: a root and 49 parts in a tree three deep, every part pointing at the
// next one, at the root's part and at its siblings.
std::string template_text() {
    auto part = [](int id, const std::string& next, const std::string& siblings) {
        return R"({"type": "BenchPart", "id": )" + std::to_string(id) + R"(, "next": {"ref": ")" +
               next + R"("}, "root_part": {"ref": ""}, "siblings": [)" + siblings + "]}";
    };
    std::string groups;
    int id = 1;
    for (int g = 0; g < 7; ++g) {
        std::string gname = "Group" + std::to_string(g);
        std::string children, siblings;
        for (int c = 0; c < 6; ++c)
            siblings += std::string(c ? ", " : "") + R"({"ref": ")" + gname + "/Part" +
                        std::to_string(c) + R"("})";
        for (int c = 0; c < 6; ++c) {
            std::string next = gname + "/Part" + std::to_string((c + 1) % 6);
            children += std::string(c ? ", " : "") + R"({"name": "Part)" + std::to_string(c) +
                        R"(", "transform": {"position": [0, 0.5, 1]}, "components": [)" +
                        part(id++, next, siblings) + "]}";
        }
        groups += std::string(g ? ", " : "") + R"({"name": ")" + gname + R"(", "components": [)" +
                  part(id++, gname + "/Part0", "") + R"(], "children": [)" + children + "]}";
    }
    return R"({"name": "Car", "components": [)" + part(0, "Group0", "") + R"(], "children": [)" +
           groups + "]}";
}

// A data folder with the template and a scene of four such cars.
class ScratchData {
  public:
    ScratchData() {
        char pattern[] = "/tmp/vw_bench_frame_XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        dir_ = pattern;
        std::filesystem::create_directories(dir_ + "/resources/Bench");
        std::filesystem::create_directories(dir_ + "/scenes");
        std::ofstream(dir_ + "/resources/Bench/Car.json") << template_text();
        std::ofstream(dir_ + "/scenes/Cars.json")
            << R"({"objects": [{"template": "Bench/Car", "name": "A"},
                {"template": "Bench/Car", "name": "B"}, {"template": "Bench/Car", "name": "C"},
                {"template": "Bench/Car", "name": "D"}]})";
    }
    ~ScratchData() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    EngineConfig config() const {
        EngineConfig c;
        c.data_dir = dir_;
        return c;
    }

  private:
    std::string dir_;
};

void BM_InstantiateTemplate50(benchmark::State& state) {
    ScratchData data;
    Engine engine(data.config());
    Prefab car = engine.load_template("Bench/Car");
    if (!car || car.data()->nodes.size() != 50) {
        state.SkipWithError("the template did not load with 50 objects");
        return;
    }
    for (auto _ : state) {
        GameObject* o = engine.instantiate(car);
        engine.destroy(*o);
        engine.run_frame(kFrameUs);  // frees it, so every copy starts from the same engine
    }
    state.counters["objects"] = 50;
}
BENCHMARK(BM_InstantiateTemplate50)->Unit(benchmark::kMicrosecond);

void BM_ParseAndCheckTemplate50(benchmark::State& state) {
    ScratchData data;
    Engine engine(data.config());
    const std::string text = template_text();
    std::vector<std::string> errors;
    for (auto _ : state) {
        auto parsed = engine.loader().parse_template_text(text, "Bench/Car.json", errors);
        benchmark::DoNotOptimize(parsed);
    }
    if (!errors.empty()) state.SkipWithError(errors.front().c_str());
}
BENCHMARK(BM_ParseAndCheckTemplate50)->Unit(benchmark::kMicrosecond);

// Switching to a 200-object scene (the scene's parsed data is cached after the first load,
// as a game that comes back to a scene has it).
void BM_LoadScene200(benchmark::State& state) {
    ScratchData data;
    Engine engine(data.config());
    if (!engine.load_scene("Cars")) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (auto _ : state) engine.load_scene("Cars");
    state.counters["objects"] = static_cast<double>(engine.objects().size());
}
BENCHMARK(BM_LoadScene200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vw
