// The order of one frame, as components and engine systems see it, and how the time scale
// and the fixed step decide how many physics steps a frame gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

using test::note;
using test::trace;

class ProbeOrder : public Component {
  public:
    Ref<GameObject> doomed;  // destroyed in this probe's update, when set

    ~ProbeOrder() override {
        if (!name_.empty()) trace().push_back(name_ + ".freed");  // not the loader's scratch copies
    }
    void awake() override { name_ = game_object().name(); }
    void start() override {
        note(*this, "start");
        start_sequence("due", every_frame());
        start_sequence("eof", every_end_of_frame());
    }
    void fixed_update() override { note(*this, "fixed_update"); }
    void update() override {
        note(*this, "update");
        if (doomed) engine().destroy(*doomed);
    }
    void late_update() override { note(*this, "late_update"); }
    void on_destroy() override { note(*this, "on_destroy"); }

  private:
    Sequence every_frame() {
        for (;;) {
            co_await next_frame();
            note(*this, "sequence");
        }
    }
    Sequence every_end_of_frame() {
        for (;;) {
            co_await end_of_frame();
            note(*this, "end_of_frame");
        }
    }
    std::string name_;
};

VW_COMPONENT(ProbeOrder) {
    t.field("doomed", &ProbeOrder::doomed);
}

// Stands where input, physics, rendering and the store plug into the frame.
class OrderSystem : public EngineSystem {
  public:
    void begin_frame() override { trace().push_back("system.begin_frame"); }
    void physics_step(float) override { trace().push_back("system.physics_step"); }
    void render() override { trace().push_back("system.render"); }
    void end_frame() override { trace().push_back("system.end_frame"); }
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    trace().clear();
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Old", "components": [{"type": "ProbeOrder"}]}]})"))
        << testing::PrintToString(w.errors());
    OrderSystem system;
    w.engine().add_system(&system);
    w.step();

    // A component added between frames starts in the next one, after the physics steps.
    GameObject& fresh = w.engine().create_object("New");
    fresh.add_component<ProbeOrder>();
    trace().clear();
    w.step();
    w.engine().remove_system(&system);

    const std::vector<std::string> expected = {
        "system.begin_frame", "Old.fixed_update", "system.physics_step", "New.start",
        "Old.update",         "New.update",       "Old.sequence",        "Old.late_update",
        "New.late_update",    "system.render",    "Old.end_of_frame",
        "New.end_of_frame",  // started in this frame's start: its first end of frame is now
        "system.end_frame",
    };
    EXPECT_EQ(trace(), expected);
}

TEST(FrameOrder, DestroyedObjectsAreFreedAfterEndOfFrameSequences) {
    trace().clear();
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [
        {"name": "Killer", "components": [{"type": "ProbeOrder", "doomed": {"ref": "Victim"}}]},
        {"name": "Victim", "components": [{"type": "ProbeOrder"}]}
    ]})"));
    OrderSystem system;
    w.engine().add_system(&system);
    w.step();
    w.engine().remove_system(&system);

    auto at = [&](const std::string& line) {
        auto it = std::find(trace().begin(), trace().end(), line);
        EXPECT_NE(it, trace().end()) << line;
        return it - trace().begin();
    };
    // Marked at once, inside the killer's update: the victim's own update never runs.
    EXPECT_LT(at("Killer.update"), at("Victim.on_destroy"));
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "Victim.update"), 0);
    // Its memory lives until every end-of-frame sequence has had its turn.
    EXPECT_LT(at("Killer.end_of_frame"), at("Victim.freed"));
    EXPECT_LT(at("Victim.freed"), at("system.end_frame"));
}

// Counts what ran, per frame, under a given time scale.
class ProbeClock : public Component {
  public:
    int fixed = 0, updates = 0, scaled_ticks = 0, real_ticks = 0;
    void start() override {
        start_sequence("scaled", ticks(false));
        start_sequence("real", ticks(true));
    }
    void fixed_update() override { ++fixed; }
    void update() override { ++updates; }

  private:
    Sequence ticks(bool realtime) {
        for (;;) {
            if (realtime) {
                co_await wait_realtime(0.1);
                ++real_ticks;
            } else {
                co_await wait(0.1);
                ++scaled_ticks;
            }
        }
    }
};

VW_COMPONENT(ProbeClock) {}

struct ScaleCase {
    float scale;
    int fixed_per_100_frames;
    int scaled_ticks_per_100_frames;  // wait(0.1) loops
};

class TimeScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScale, DecidesPhysicsStepsAndScaledWaitsButNotFrames) {
    const ScaleCase c = GetParam();
    test::TestWorld w;
    ASSERT_TRUE(
        w.load(R"({"objects": [{"name": "Clock", "components": [{"type": "ProbeClock"}]}]})"));
    ASSERT_EQ(w.engine().time().fixed_step_us(), 20'000);
    w.step();  // started; its counts begin now
    auto& clock = w.component<ProbeClock>("Clock");
    clock.fixed = clock.updates = clock.scaled_ticks = clock.real_ticks = 0;
    const double time_before = w.engine().time().time();
    const std::int64_t frame_before = w.engine().time().frame_count();

    w.engine().time().set_time_scale(c.scale);
    w.step(100);

    EXPECT_EQ(clock.fixed, c.fixed_per_100_frames);
    EXPECT_EQ(clock.scaled_ticks, c.scaled_ticks_per_100_frames);
    EXPECT_EQ(clock.updates, 100);
    EXPECT_EQ(clock.real_ticks, 20);  // unscaled: 2 s is 2 s whatever the scale
    EXPECT_EQ(w.engine().time().frame_count() - frame_before, 100);
    EXPECT_NEAR(w.engine().time().time() - time_before, 2.0 * c.scale, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(, TimeScale,
                         testing::Values(ScaleCase{1.0f, 100, 20},  // one step per 1/50 s frame
                                         ScaleCase{0.0f, 0, 0},     // paused game
                                         ScaleCase{0.5f, 50, 10},   // slow motion
                                         // Each wait counts from the frame it began in: 0.1 s of
                                         // 0.04 s frames takes three.
                                         ScaleCase{2.0f, 200, 33}));

TEST(FrameOrder, EveryHeadlessFrameGetsExactlyOneFixedStep) {
    // A float clock drifts here: 0.02 summed in float misses a step now and then.
    test::TestWorld w;
    ASSERT_TRUE(
        w.load(R"({"objects": [{"name": "Clock", "components": [{"type": "ProbeClock"}]}]})"));
    w.step();
    auto& clock = w.component<ProbeClock>("Clock");
    for (int frame = 0; frame < 3000; ++frame) {
        const int before = clock.fixed;
        w.step();
        ASSERT_EQ(clock.fixed - before, 1) << "frame " << frame;
    }
}

TEST(FrameOrder, TheEngineConfigurationSetsThePhysicsStep) {
    EXPECT_EQ(Engine().time().fixed_step_us(), 20'000);
    EngineConfig config;
    config.fixed_step = 0.01f;
    EXPECT_EQ(Engine(config).time().fixed_step_us(), 10'000);
}

}  // namespace
}  // namespace vw

namespace vw {
namespace {

// The calendar follows the system clock until a run pins it; then it moves with unscaled time
// only, so a pause (time scale 0) still lets the day pass and two runs meet the same dates.
TEST(Calendar, APinnedCalendarAdvancesWithUnscaledTimeOnly) {
    Time t;
    const std::int64_t before = t.calendar_us();
    EXPECT_GT(before, 1'700'000'000LL * Time::kMicros);  // the system clock: after 2023
    t.begin_frame(500'000);
    t.set_calendar_start(1'000 * Time::kMicros);
    EXPECT_EQ(t.calendar_us(), 1'000 * Time::kMicros);
    t.set_time_scale(0);
    t.begin_frame(250'000);
    EXPECT_EQ(t.calendar_us(), 1'000 * Time::kMicros + 250'000);
}

}  // namespace
}  // namespace vw
