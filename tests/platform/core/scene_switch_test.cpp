// Scene switches (at the end of the frame that asks, keeping what asked to be kept) and the
// class-wide instance that must find a live component again when its own has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

using test::note;
using test::trace;
using Lines = std::vector<std::string>;

// Writes its hooks to the trace; `keep` keeps its object across loads, `switch_to` asks for
// that scene in its first update, `debris` spawns that many objects as it is destroyed.
class ProbeTraveller : public Component {
  public:
    bool keep = false;
    std::string switch_to;
    int debris = 0;
    int ticks = 0;
    int starts = 0;

    void awake() override {
        note(*this, "awake");
        if (keep) engine().dont_destroy_on_load(game_object());
    }
    void start() override {
        ++starts;
        start_sequence("tick", ticking());
    }
    void update() override {
        if (switch_to.empty()) return;
        note(*this, "asks for " + switch_to);
        EXPECT_TRUE(engine().load_scene_async(switch_to));
        switch_to.clear();
    }
    void late_update() override { note(*this, "late_update"); }
    void on_destroy() override {
        note(*this, "on_destroy");
        for (int i = 0; i < debris; ++i) engine().create_object("Debris");
    }

  private:
    Sequence ticking() {
        for (;;) {
            co_await end_of_frame();
            ++ticks;
            note(*this, "end_of_frame");
        }
    }
};

VW_COMPONENT(ProbeTraveller) {
    t.field("keep", &ProbeTraveller::keep);
    t.field("switch_to", &ProbeTraveller::switch_to);
    t.field("debris", &ProbeTraveller::debris);
}

struct TwoScenes {
    test::TempData data;
    TwoScenes() {
        data.scene("First", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "ProbeTraveller", "keep": true}],
             "children": [{"name": "Seat"}]},
            {"name": "Local", "components": [{"type": "ProbeTraveller"}], "children": [
                {"name": "Wreck", "components": [{"type": "ProbeTraveller", "debris": 64}]}]},
            {"name": "Switcher", "components": [{"type": "ProbeTraveller"}]}
        ]})");
        data.scene("Second", R"({"objects": [
            {"name": "Arrival", "components": [{"type": "ProbeTraveller"}]}]})");
    }
};

TEST(SceneSwitch, HappensAtTheEndOfTheFrameAndKeepsWhatAskedToBeKept) {
    TwoScenes s;
    test::TestWorld w(s.data.options());
    ASSERT_TRUE(w.load_scene("First"));
    w.step(3);
    Ref<GameObject> local(w.find("Local"));
    Ref<GameObject> keeper(w.find("Keeper"));
    auto& kept = w.component<ProbeTraveller>("Keeper");
    const int ticks_before = kept.ticks;

    trace().clear();
    w.component<ProbeTraveller>("Switcher").switch_to = "Second";
    w.step();
    const Lines lines = trace();
    auto at = [&](const std::string& line) {
        auto it = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(it, lines.end()) << line;
        return it - lines.begin();
    };
    // The old scene finishes its frame; the new one arrives after its end-of-frame work.
    EXPECT_LT(at("Switcher.asks for Second"), at("Local.late_update"));
    EXPECT_LT(at("Local.end_of_frame"), at("Local.on_destroy"));
    EXPECT_LT(at("Local.on_destroy"), at("Arrival.awake"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Keeper.on_destroy"), 0);

    EXPECT_EQ(w.engine().active_scene_name(), "Second");
    EXPECT_NE(w.find("Arrival"), nullptr);
    EXPECT_FALSE(local);
    EXPECT_EQ(w.find("Local"), nullptr);
    EXPECT_EQ(w.find("Switcher"), nullptr);
    EXPECT_EQ(w.find("Debris"), nullptr) << "spawned while its scene unloaded: goes with it";
    ASSERT_TRUE(keeper);
    EXPECT_NE(w.find("Keeper/Seat"), nullptr);

    // The kept object goes on as before: no second start, its sequence still running.
    w.step(5);
    EXPECT_EQ(kept.starts, 1);
    EXPECT_EQ(kept.ticks, ticks_before + 6);
    EXPECT_TRUE(w.logged_errors().empty()) << testing::PrintToString(w.logged_errors());
}

TEST(SceneSwitch, KeptObjectsOutliveEveryLoadAndObjectsSpawnedAtShutdownAreFreed) {
    TwoScenes s;
    // The kept object also leaves debris when the engine shuts down.
    s.data.scene("Third", R"({"objects": [
        {"name": "Junk", "components": [{"type": "ProbeTraveller", "keep": true, "debris": 64}]}]})");
    test::TestWorld w(s.data.options());
    ASSERT_TRUE(w.load_scene("Third"));
    for (const char* name : {"First", "Second", "First"}) {
        ASSERT_TRUE(w.engine().load_scene(name));
        w.step();
    }
    EXPECT_NE(w.find("Junk"), nullptr);
    EXPECT_EQ(std::count_if(w.engine().objects().begin(), w.engine().objects().end(),
                            [](auto& o) { return o->name() == "Keeper"; }),
              2)
        << "each load of First brings its own Keeper, and both are kept";
}

// ---- SceneSingleton ---------------------------------------------------------------------

class ProbeSolo : public Component {
  public:
    int id = 0;
};

VW_COMPONENT(ProbeSolo) {
    t.field("id", &ProbeSolo::id);
}

TEST(SceneSingleton, FindsTheNextLiveOneWhenTheRememberedOneIsGone) {
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [
        {"name": "A", "components": [{"type": "ProbeSolo", "id": 1}]},
        {"name": "B", "components": [{"type": "ProbeSolo", "id": 2}]},
        {"name": "C", "active": false, "components": [{"type": "ProbeSolo", "id": 3}]}
    ]})"));
    Engine& e = w.engine();
    using Solo = SceneSingleton<ProbeSolo>;
    ASSERT_NE(Solo::get(e), nullptr);
    EXPECT_EQ(Solo::get(e)->id, 1);

    e.destroy(w.object("A"));  // same frame: marked, not yet freed
    ASSERT_NE(Solo::get(e), nullptr);
    EXPECT_EQ(Solo::get(e)->id, 2);
    w.step();
    e.destroy(*w.object("B").get_component<ProbeSolo>());
    EXPECT_EQ(Solo::get(e), nullptr) << "the only other one is on an inactive object";

    e.objects().back()->set_active(true);
    ASSERT_NE(Solo::get(e), nullptr);
    EXPECT_EQ(Solo::get(e)->id, 3);

    // Each engine has its own.
    test::TestWorld other;
    EXPECT_EQ(Solo::get(other.engine()), nullptr);
    EXPECT_EQ(Solo::remembered(e)->id, 3);
}

}  // namespace
}  // namespace vw
