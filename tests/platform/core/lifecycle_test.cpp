// Component lifecycle hooks, destruction and the handles that must notice it.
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
using Lines = std::vector<std::string>;

class ProbeLife : public Component {
  public:
    ~ProbeLife() override {
        if (!name_.empty()) trace().push_back(name_ + ".freed");  // not the loader's scratch copies
    }
    void awake() override {
        name_ = game_object().name();
        note(*this, "awake");
    }
    void on_enable() override { note(*this, "on_enable"); }
    void start() override { note(*this, "start"); }
    void update() override {
        if (updates++ == 0) note(*this, "first update");
    }
    void on_disable() override { note(*this, "on_disable"); }
    void on_destroy() override { note(*this, "on_destroy"); }
    int updates = 0;

  private:
    std::string name_;
};

VW_COMPONENT(ProbeLife) {}

class ProbeBystander : public Component {};

VW_COMPONENT(ProbeBystander) {}

// Takes the trace written since the last call.
Lines take() {
    Lines out;
    out.swap(trace());
    return out;
}

TEST(Lifecycle, AwakeRunsAtCreationOrAtFirstActivation) {
    trace().clear();
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [
        {"name": "On", "components": [{"type": "ProbeLife"}]},
        {"name": "Off", "active": false, "components": [{"type": "ProbeLife"}]},
        {"name": "Shut", "active": false, "children": [
            {"name": "Kid", "components": [{"type": "ProbeLife"}]}]}
    ]})"));
    EXPECT_EQ(take(), (Lines{"On.awake", "On.on_enable"}));

    w.step();
    EXPECT_EQ(take(), (Lines{"On.start", "On.first update"}));

    // An object switched on wakes then, and starts in the next frame before its update.
    GameObject* off = w.engine().objects()[1].get();
    off->set_active(true);
    EXPECT_EQ(take(), (Lines{"Off.awake", "Off.on_enable"}));
    w.step();
    EXPECT_EQ(take(), (Lines{"Off.start", "Off.first update"}));

    // A child under an inactive parent wakes with the parent.
    GameObject* shut = w.engine().objects()[2].get();
    shut->set_active(true);
    EXPECT_EQ(take(), (Lines{"Kid.awake", "Kid.on_enable"}));

    // Added by code: awake at once on an active object, at activation on an inactive one.
    GameObject& later = w.engine().create_object("Later");
    later.set_active(false);
    later.add_component<ProbeLife>();
    EXPECT_EQ(take(), Lines{});
    later.set_active(true);
    EXPECT_EQ(take(), (Lines{"Later.awake", "Later.on_enable"}));
}

TEST(Lifecycle, EnableAndDisableFollowSelfParentAndComponent) {
    trace().clear();
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [
        {"name": "Parent", "components": [{"type": "ProbeLife"}], "children": [
            {"name": "Child", "components": [{"type": "ProbeLife"}]}]}
    ]})"));
    w.step();
    take();
    GameObject& parent = w.object("Parent");
    GameObject& child = w.object("Parent/Child");
    auto& child_probe = *child.get_component<ProbeLife>();

    struct Step {
        const char* what;
        std::function<void()> act;
        Lines expected;
    };
    const Step steps[] = {
        {"parent off",
         [&] { parent.set_active(false); },
         {"Parent.on_disable", "Child.on_disable"}},
        {"child off under an inactive parent", [&] { child.set_active(false); }, {}},
        {"parent on: the child stays off by itself",
         [&] { parent.set_active(true); },
         {"Parent.on_enable"}},
        {"child on", [&] { child.set_active(true); }, {"Child.on_enable"}},
        {"same state again", [&] { child.set_active(true); }, {}},
        {"component disabled", [&] { child_probe.set_enabled(false); }, {"Child.on_disable"}},
        {"component enabled", [&] { child_probe.set_enabled(true); }, {"Child.on_enable"}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(take(), s.expected) << s.what;
    }

    // start ran once, in the first frame; all that switching never runs it again, and a
    // disabled component gets no update.
    child_probe.set_enabled(false);
    const int updates = child_probe.updates;
    w.step(3);
    EXPECT_EQ(child_probe.updates, updates);
    child_probe.set_enabled(true);
    w.step();
    EXPECT_EQ(child_probe.updates, updates + 1);
    for (const std::string& line : take()) EXPECT_EQ(line.find("start"), std::string::npos) << line;
}

// Adds a ProbeLife to a new object from inside its own update, once.
class ProbeSpawner : public Component {
  public:
    void update() override {
        note(*this, "update");
        if (spawned) return;
        spawned = true;
        engine().create_object("Spawned").add_component<ProbeLife>();
    }
    bool spawned = false;
};

VW_COMPONENT(ProbeSpawner) {}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    trace().clear();
    test::TestWorld w;
    ASSERT_TRUE(
        w.load(R"({"objects": [{"name": "Spawner", "components": [{"type": "ProbeSpawner"}]}]})"));
    w.step();
    EXPECT_EQ(take(), (Lines{"Spawner.update", "Spawned.awake", "Spawned.on_enable"}));
    w.step();
    EXPECT_EQ(take(), (Lines{"Spawned.start", "Spawner.update", "Spawned.first update"}));
}

TEST(Lifecycle, DestroyMarksAtOnceAndFreesAtEndOfFrame) {
    trace().clear();
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [
        {"name": "Crate", "tag": "Finish", "components": [{"type": "ProbeLife"}], "children": [
            {"name": "Lid", "components": [{"type": "ProbeLife"}]}]}
    ]})"));
    w.step();
    take();
    GameObject& crate = w.object("Crate");
    Ref<GameObject> crate_ref(&crate);
    Ref<GameObject> lid_ref(w.find("Crate/Lid"));
    Ref<ProbeLife> lid_probe(lid_ref->get_component<ProbeLife>());
    ASSERT_TRUE(crate_ref && lid_ref && lid_probe);

    w.engine().destroy(crate);

    // Every way of reaching the tree stops working in the same instant...
    EXPECT_FALSE(crate_ref);
    EXPECT_FALSE(lid_ref);
    EXPECT_FALSE(lid_probe);  // a component on a destroyed parent's child
    EXPECT_EQ(w.find("Crate"), nullptr);
    EXPECT_EQ(w.find("Lid"), nullptr);
    EXPECT_EQ(w.find("Crate/Lid"), nullptr);
    EXPECT_EQ(w.engine().find_with_tag("Finish"), nullptr);
    EXPECT_EQ(w.engine().find_object_of_type<ProbeLife>(true), nullptr);
    // ...the hooks have run, but the memory is still there for code on the stack.
    Lines hooks = take();
    for (const char* line :
         {"Crate.on_disable", "Crate.on_destroy", "Lid.on_disable", "Lid.on_destroy"})
        EXPECT_NE(std::find(hooks.begin(), hooks.end(), line), hooks.end()) << line;
    EXPECT_EQ(std::count_if(hooks.begin(), hooks.end(),
                            [](const std::string& l) { return l.ends_with(".freed"); }),
              0);

    w.step();
    Lines freed = take();
    std::sort(freed.begin(), freed.end());
    EXPECT_EQ(freed, (Lines{"Crate.freed", "Lid.freed"}));
    EXPECT_TRUE(w.engine().objects().empty());
}

TEST(Lifecycle, DestroyingOnlyAComponentKeepsItsObject) {
    trace().clear();
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [
        {"name": "Car", "components": [{"type": "ProbeLife"}, {"type": "ProbeBystander"}]}]})"));
    w.step();
    GameObject& car = w.object("Car");
    Ref<ProbeLife> probe(car.get_component<ProbeLife>());
    w.engine().destroy(*probe);
    EXPECT_FALSE(probe);
    EXPECT_EQ(car.get_component<ProbeLife>(), nullptr);
    EXPECT_NE(car.get_component<ProbeBystander>(), nullptr);
    w.step();
    EXPECT_EQ(car.components().size(), 1u);
    EXPECT_EQ(w.find("Car"), &car);
}

TEST(Handles, AReusedSlotDoesNotReviveAnOldRef) {
    test::TestWorld w;
    GameObject& first = w.engine().create_object("First");
    const HandleTable::Id old_id = first.handle_id();
    Ref<GameObject> old_ref(&first);
    w.engine().destroy(first);
    w.step();

    GameObject& second = w.engine().create_object("Second");
    ASSERT_EQ(second.handle_id().index, old_id.index) << "the slot was not reused; nothing tested";
    EXPECT_FALSE(old_ref);
    EXPECT_EQ(old_ref.get(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(&second));
    EXPECT_FALSE(old_ref == Ref<GameObject>(&second));
}

// ---- destroying from inside callbacks ---------------------------------------------------

// Destroys its `victims` (and itself, with `suicide`) in one phase of the frame: "trigger"
// (told "OnHit", the way a trigger callback reacts to a hit), "fixed" or "update".
class ProbeHitter : public Component {
  public:
    std::vector<Ref<GameObject>> victims;
    bool suicide = false;
    std::string phase = "update";

    void OnHit() {
        if (phase == "trigger") destroy_all();
    }
    void fixed_update() override {
        if (phase == "fixed") destroy_all();
    }
    void update() override {
        if (phase == "update") destroy_all();
    }

  private:
    void destroy_all() {
        for (Ref<GameObject>& v : victims)
            if (v) engine().destroy(*v);
        if (suicide) engine().destroy(game_object());
    }
};

VW_COMPONENT(ProbeHitter) {
    t.field("victims", &ProbeHitter::victims);
    t.field("suicide", &ProbeHitter::suicide);
    t.field("phase", &ProbeHitter::phase);
    t.op("OnHit", &ProbeHitter::OnHit);
}

// Delivers "OnHit" to every object tagged "Hittable" after each physics step, as a physics
// module delivers trigger events.
class TriggerSystem : public EngineSystem {
  public:
    explicit TriggerSystem(Engine& e) : engine_(e) {}
    void physics_step(float) override {
        std::vector<GameObject*> hit;
        engine_.find_all_with_tag("Hittable", hit);
        for (GameObject* o : hit)
            if (!o->destroyed()) engine_.send_message(*o, "OnHit", false);
    }

  private:
    Engine& engine_;
};

TEST(Lifecycle, DestroyingFromCallbacksIsSafe) {
    trace().clear();
    test::TestWorld w;
    // Frame 1: A and B hit in the trigger phase, A takes out B and itself; D destroys E in
    // update, before E's turn. Frame 2: C destroys an earlier and a later object and itself
    // in its fixed_update.
    ASSERT_TRUE(w.load(R"({"objects": [
        {"name": "A", "tag": "Hittable", "components": [{"type": "ProbeHitter", "phase": "trigger",
            "victims": [{"ref": "B"}], "suicide": true}]},
        {"name": "B", "tag": "Hittable", "components": [{"type": "ProbeHitter", "phase": "trigger",
            "victims": [{"ref": "A"}]}]},
        {"name": "Early", "components": [{"type": "ProbeLife"}]},
        {"name": "C", "components": [{"type": "ProbeHitter", "phase": "fixed",
            "victims": [{"ref": "Early"}, {"ref": "Late"}], "suicide": true}]},
        {"name": "Late", "components": [{"type": "ProbeLife"}]},
        {"name": "D", "components": [{"type": "ProbeHitter", "victims": [{"ref": "E"}]}]},
        {"name": "E", "components": [{"type": "ProbeLife"}]}
    ]})"));
    TriggerSystem triggers(w.engine());
    w.engine().add_system(&triggers);
    w.step(3);
    w.engine().remove_system(&triggers);

    for (const char* gone : {"A", "B", "C", "Early", "Late", "E"})
        EXPECT_EQ(w.find(gone), nullptr) << gone;
    ASSERT_NE(w.find("D"), nullptr);
    EXPECT_EQ(w.engine().objects().size(), 1u);
    const Lines lines = trace();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "E.first update"), 0);
    for (const char* line : {"Early.on_destroy", "Late.on_destroy", "E.on_destroy"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
}

// Takes its own object (or with `component_only`, itself) out when it is switched off, as a
// pooled piece does; counts its on_destroy calls where they can be read after it is freed.
int g_self_remover_destroys = 0;

class ProbeSelfRemover : public Component {
  public:
    bool component_only = false;
    void on_disable() override {
        if (component_only)
            engine().destroy(*this);
        else
            engine().destroy(game_object());
    }
    void on_destroy() override { ++g_self_remover_destroys; }
};

VW_COMPONENT(ProbeSelfRemover) {
    t.field("component_only", &ProbeSelfRemover::component_only);
}

TEST(Lifecycle, ATreeIsDestroyedWholeEvenWhenAChildDestroysItselfOnDisable) {
    trace().clear();
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [
        {"name": "Convoy", "children": [
            {"name": "Lead", "components": [{"type": "ProbeSelfRemover"}]},
            {"name": "Middle", "components": [{"type": "ProbeLife"}]},
            {"name": "Tail", "components": [{"type": "ProbeLife"}]}]}
    ]})"));
    w.step();
    Ref<ProbeLife> middle(w.find("Convoy/Middle")->get_component<ProbeLife>());
    w.engine().destroy(w.object("Convoy"));
    EXPECT_FALSE(middle);
    w.step();
    EXPECT_TRUE(w.engine().objects().empty());
    const Lines lines = trace();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Middle.on_destroy"), lines.end());
}

TEST(Lifecycle, AComponentThatRemovesItselfOnDisableIsDestroyedOnce) {
    for (bool component_only : {false, true}) {
        SCOPED_TRACE(component_only ? "removes the component" : "removes the object");
        g_self_remover_destroys = 0;
        test::TestWorld w;
        ASSERT_TRUE(w.load(std::string(R"({"objects": [{"name": "Pickup", "components": [
            {"type": "ProbeSelfRemover", "component_only": )") +
                           (component_only ? "true" : "false") + "}]}]}"));
        w.step();
        w.engine().destroy(w.object("Pickup"));
        w.step();
        EXPECT_EQ(g_self_remover_destroys, 1);
        EXPECT_TRUE(w.engine().objects().empty());
    }
}

// Hides its own object as it wakes, as a panel that starts closed does.
class ProbeHider : public Component {
  public:
    void awake() override { game_object().set_active(false); }
};

VW_COMPONENT(ProbeHider) {}

TEST(Lifecycle, AnObjectThatHidesItselfAsItWakesStaysHiddenWithItsChildren) {
    // Woken by the scene load, or by being switched on later.
    for (bool start_inactive : {false, true}) {
        SCOPED_TRACE(start_inactive ? "switched on by code" : "woken by the load");
        trace().clear();
        test::TestWorld w;
        ASSERT_TRUE(w.load(std::string(R"({"objects": [{"name": "Panel", "active": )") +
                           (start_inactive ? "false" : "true") +
                           R"(, "components": [{"type": "ProbeHider"}, {"type": "ProbeLife"}],
              "children": [{"name": "Label", "components": [{"type": "ProbeLife"}]}]}]})"));
        GameObject& panel = *w.engine().objects()[0];
        GameObject& label = *w.engine().objects()[1];
        if (start_inactive) panel.set_active(true);
        w.step(3);
        EXPECT_FALSE(panel.active_self());
        EXPECT_FALSE(panel.active_in_hierarchy());
        EXPECT_FALSE(label.active_in_hierarchy());
        // Nothing below the hider on the panel, and nothing under it, has woken or run.
        EXPECT_EQ(trace(), Lines{});
    }
}

}  // namespace
}  // namespace vw
