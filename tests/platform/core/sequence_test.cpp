// Timed sequences and delayed calls: when they resume, and that they end for good (frame
// destroyed, later code never run) when stopped or when their object goes away.
#include <gtest/gtest.h>

#include <functional>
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
using Lines = std::vector<std::string>;

// Counters outside the component, so they can be read after it has been freed.
int g_frames_destroyed = 0;  // coroutine frames torn down (their locals destroyed)
int g_after_wait = 0;        // code after a wait that must never run
int g_same_step = 0;         // code after a stop, in the step that asked for it

struct FrameGuard {
    ~FrameGuard() { ++g_frames_destroyed; }
};

void reset_counters() {
    g_frames_destroyed = g_after_wait = g_same_step = 0;
    trace().clear();
}

enum class SelfAction { stop_own_name, stop_all, destroy_object, deactivate_object };

class ProbeSeq : public Component {
  public:
    bool first_step = false;
    std::int64_t resumed_frame = -1;
    int pings = 0;
    int ticks_a = 0, ticks_b = 0;
    bool start_ordering_in_update = false;

    void Ping() { ++pings; }

    void update() override {
        if (!start_ordering_in_update) return;
        note(*this, "update");
        if (!ordering_started_) start_sequence("order", ordering());
        ordering_started_ = true;
    }
    void late_update() override {
        if (start_ordering_in_update) note(*this, "late_update");
    }

    Sequence waits(double seconds, bool realtime) {
        FrameGuard guard;
        first_step = true;
        if (realtime)
            co_await wait_realtime(seconds);
        else
            co_await wait(seconds);
        resumed_frame = engine().time().frame_count();
        ++g_after_wait;
    }

    Sequence ticking(int* counter) {
        FrameGuard guard;
        for (;;) {
            co_await next_frame();
            ++*counter;
        }
    }

    Sequence ordering() {
        note(*this, "first step");
        co_await next_frame();
        note(*this, "after next_frame");
        co_await end_of_frame();
        note(*this, "after end_of_frame");
        co_await end_of_frame();  // asked for in the end phase: the next frame's end
        note(*this, "after second end_of_frame");
    }

    Sequence acts_on_itself(SelfAction action, bool wait_first) {
        FrameGuard guard;
        if (wait_first) co_await wait(0.1);
        switch (action) {
            case SelfAction::stop_own_name:
                stop_sequences("self");
                break;
            case SelfAction::stop_all:
                stop_all_sequences();
                break;
            case SelfAction::destroy_object:
                engine().destroy(game_object());
                break;
            case SelfAction::deactivate_object:
                game_object().set_active(false);
                break;
        }
        ++g_same_step;  // the rest of this step still runs; the sequence ends at its next wait
        co_await next_frame();
        ++g_after_wait;
    }

  private:
    bool ordering_started_ = false;
};

VW_COMPONENT(ProbeSeq) {
    t.field("start_ordering_in_update", &ProbeSeq::start_ordering_in_update);
    t.op("Ping", &ProbeSeq::Ping);
}

constexpr const char* kOneProbe =
    R"({"objects": [{"name": "Parent", "children": [
        {"name": "Probe", "components": [{"type": "ProbeSeq"}]}]}]})";

// A world with the probe started and a few frames behind it, so no wait lines up with 0.
struct SeqWorld {
    test::TestWorld w;
    ProbeSeq* probe = nullptr;
    SeqWorld() {
        reset_counters();
        EXPECT_TRUE(w.load(kOneProbe));
        w.step(7);
        probe = &w.component<ProbeSeq>("Parent/Probe");
    }
    // Frames stepped until `done`, at most `limit`.
    int frames_until(const std::function<bool()>& done, int limit = 1000) {
        int n = 0;
        while (!done() && n < limit) {
            w.step();
            ++n;
        }
        return n;
    }
};

TEST(Sequences, FirstStepRunsInsideStartSequence) {
    SeqWorld s;
    s.probe->start_sequence("w", s.probe->waits(1.0, false));
    EXPECT_TRUE(s.probe->first_step);
    EXPECT_TRUE(s.probe->is_running("w"));
    EXPECT_EQ(s.w.engine().scheduler().count(), 1u);
}

struct WaitCase {
    double seconds;
    int frames;  // at 50 frames a second
};

class Waits : public testing::TestWithParam<std::tuple<WaitCase, bool>> {};

TEST_P(Waits, ResumeInTheFrameWhereTheTimeHasPassed) {
    const auto [c, realtime] = GetParam();
    SeqWorld s;
    s.probe->start_sequence("w", s.probe->waits(c.seconds, realtime));
    const int frames = s.frames_until([&] { return s.probe->resumed_frame >= 0; });
    EXPECT_EQ(frames, c.frames) << c.seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(
    , Waits,
    testing::Combine(testing::Values(WaitCase{0.0, 1},  // no wait at all is still a frame
                                     WaitCase{0.02, 1}, WaitCase{0.03, 2},
                                     WaitCase{static_cast<double>(0.1f), 5},  // a float literal
                                     WaitCase{2.0, 100},                      // not 101
                                     WaitCase{3.25, 163}),
                     testing::Bool()));

TEST(Sequences, ScaledWaitsHoldWhileTheGameIsPausedAndRealtimeOnesDoNot) {
    SeqWorld s;
    auto& other = s.w.engine().create_object("Other").add_component<ProbeSeq>();
    s.w.engine().time().set_time_scale(0);
    s.probe->start_sequence("scaled", s.probe->waits(0.5, false));
    other.start_sequence("real", other.waits(0.5, true));
    s.w.step(100);
    EXPECT_EQ(s.probe->resumed_frame, -1);
    EXPECT_GE(other.resumed_frame, 0);
    s.w.engine().time().set_time_scale(1);
    EXPECT_EQ(s.frames_until([&] { return s.probe->resumed_frame >= 0; }), 25);
}

TEST(Sequences, NextFrameAndEndOfFrameResumeWhereTheyShould) {
    reset_counters();
    test::TestWorld w;
    ASSERT_TRUE(w.load(
        R"({"objects": [{"name": "P", "components": [{"type": "ProbeSeq", "start_ordering_in_update": true}]}]})"));
    for (int frame = 1; frame <= 3; ++frame) {
        trace().push_back("frame " + std::to_string(frame));
        w.step();
    }
    const Lines expected = {
        "frame 1",
        "P.update",
        "P.first step",  // inside start_sequence, inside update
        "P.late_update",
        "frame 2",
        "P.update",
        "P.after next_frame",  // the sequence phase: after update, before late_update
        "P.late_update",
        "P.after end_of_frame",  // asked for before the end phase: this frame's end
        "frame 3",
        "P.update",
        "P.late_update",
        "P.after second end_of_frame",
    };
    EXPECT_EQ(trace(), expected);
}

TEST(Sequences, StopSequencesStopsOnlyThatName) {
    SeqWorld s;
    ProbeSeq& p = *s.probe;
    p.start_sequence("A", p.ticking(&p.ticks_a));
    p.start_sequence("A", p.ticking(&p.ticks_a));
    p.start_sequence("B", p.ticking(&p.ticks_b));
    s.w.step(2);
    ASSERT_EQ(p.ticks_a, 4);
    ASSERT_EQ(p.ticks_b, 2);

    p.stop_sequences("A");
    EXPECT_EQ(g_frames_destroyed, 2);  // both of that name, at once
    EXPECT_FALSE(p.is_running("A"));
    EXPECT_TRUE(p.is_running("B"));
    s.w.step(3);
    EXPECT_EQ(p.ticks_a, 4);
    EXPECT_EQ(p.ticks_b, 5);

    p.stop_sequences("nothing by that name");
    EXPECT_TRUE(p.is_running("B"));
}

struct OwnerGoneCase {
    const char* what;
    std::function<void(test::TestWorld&)> act;
    bool object_remains;
};

class OwnerGone : public testing::TestWithParam<OwnerGoneCase> {};

TEST_P(OwnerGone, EndsTheSequenceForGood) {
    const OwnerGoneCase& c = GetParam();
    SeqWorld s;
    Ref<ProbeSeq> probe(s.probe);
    probe->start_sequence("w", probe->waits(1.0, false));
    s.w.step(10);

    c.act(s.w);
    // The frame is gone at once, not at some later frame.
    EXPECT_EQ(g_frames_destroyed, 1);
    EXPECT_EQ(s.w.engine().scheduler().count(), 0u);

    // Switching the object back on does not bring the sequence back.
    if (c.object_remains) {
        s.w.engine().objects()[0]->set_active(true);
        s.w.engine().objects()[1]->set_active(true);
        EXPECT_FALSE(probe->is_running("w"));
    }
    s.w.step(100);
    EXPECT_EQ(g_after_wait, 0);
}

INSTANTIATE_TEST_SUITE_P(
    , OwnerGone,
    testing::Values(
        OwnerGoneCase{"object deactivated",
                      [](test::TestWorld& w) { w.object("Parent/Probe").set_active(false); }, true},
        OwnerGoneCase{"parent deactivated",
                      [](test::TestWorld& w) { w.object("Parent").set_active(false); }, true},
        OwnerGoneCase{"object destroyed",
                      [](test::TestWorld& w) { w.engine().destroy(w.object("Parent/Probe")); },
                      false},
        OwnerGoneCase{"parent destroyed",
                      [](test::TestWorld& w) { w.engine().destroy(w.object("Parent")); }, false},
        OwnerGoneCase{
            "component destroyed",
            [](test::TestWorld& w) { w.engine().destroy(w.component<ProbeSeq>("Parent/Probe")); },
            false}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Sequences, ASequenceStartedOnAnInactiveObjectNeverRuns) {
    SeqWorld s;
    s.w.object("Parent").set_active(false);
    s.probe->start_sequence("w", s.probe->waits(0.1, false));
    EXPECT_FALSE(s.probe->first_step);
    EXPECT_EQ(s.w.engine().scheduler().count(), 0u);
}

class ActsOnItself : public testing::TestWithParam<std::tuple<SelfAction, bool>> {};

TEST_P(ActsOnItself, StoppingOrRemovingItselfMidStepIsSafe) {
    const auto [action, wait_first] = GetParam();
    SeqWorld s;
    s.probe->start_sequence("self", s.probe->acts_on_itself(action, wait_first));
    s.w.step(20);
    EXPECT_EQ(g_same_step, 1);
    EXPECT_EQ(g_after_wait, 0);
    EXPECT_EQ(g_frames_destroyed, 1);
    EXPECT_EQ(s.w.engine().scheduler().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    , ActsOnItself,
    testing::Combine(testing::Values(SelfAction::stop_own_name, SelfAction::stop_all,
                                     SelfAction::destroy_object, SelfAction::deactivate_object),
                     testing::Bool()));  // in the first step, or later

// ---- delayed and repeating calls --------------------------------------------------------

TEST(Invoke, CallsOnceAfterTheDelay) {
    SeqWorld s;
    s.probe->invoke("Ping", 0.1f);
    EXPECT_TRUE(s.probe->is_invoking("Ping"));
    s.w.step(4);
    EXPECT_EQ(s.probe->pings, 0);
    s.w.step();
    EXPECT_EQ(s.probe->pings, 1);
    EXPECT_FALSE(s.probe->is_invoking("Ping"));
    s.w.step(50);
    EXPECT_EQ(s.probe->pings, 1);
}

struct RepeatCase {
    float delay, rate;
    double seconds;
    int calls;
};

class InvokeRepeating : public testing::TestWithParam<RepeatCase> {};

TEST_P(InvokeRepeating, CallsAtTheRateAsked) {
    const RepeatCase c = GetParam();
    SeqWorld s;
    s.probe->invoke_repeating("Ping", c.delay, c.rate);
    s.w.step_seconds(c.seconds);
    EXPECT_EQ(s.probe->pings, c.calls);
    EXPECT_TRUE(s.probe->is_invoking("Ping"));
}

INSTANTIATE_TEST_SUITE_P(
    , InvokeRepeating,
    testing::Values(RepeatCase{0.5f, 0.25f, 2.0, 7},  // 0.5, 0.75, ... 2.0
                    RepeatCase{1.0f, 1.0f, 10.0, 10},
                    // A rate that is not a whole number of frames keeps its average: each
                    // call is due `rate` after the previous one was due, not after the frame
                    // it happened to run in (which would make it every 0.04 s).
                    RepeatCase{0.03f, 0.03f, 3.0, 100}));

TEST(Invoke, CancelAndDeactivationStopRepeatingCalls) {
    SeqWorld s;
    s.probe->invoke_repeating("Ping", 0.0f, 0.1f);
    s.w.step(10);
    const int pings = s.probe->pings;
    s.probe->cancel_invoke("Ping");
    EXPECT_FALSE(s.probe->is_invoking("Ping"));
    s.w.step(10);
    EXPECT_EQ(s.probe->pings, pings);

    s.probe->invoke_repeating("Ping", 0.0f, 0.1f);
    GameObject& parent = s.w.object("Parent");
    parent.set_active(false);
    parent.set_active(true);
    s.w.step(10);
    EXPECT_EQ(s.probe->pings, pings);
}

TEST(Invoke, ARepeatingCallWithoutARateIsAnError) {
    SeqWorld s;
    s.probe->invoke_repeating("Ping", 0.0f, 0.0f);
    EXPECT_FALSE(s.probe->is_invoking("Ping"));
    ASSERT_EQ(s.w.logged_errors().size(), 1u);
    EXPECT_NE(s.w.logged_errors()[0].find("Parent/Probe"), std::string::npos);
    EXPECT_NE(s.w.logged_errors()[0].find("Ping"), std::string::npos);
}

}  // namespace
}  // namespace vw
