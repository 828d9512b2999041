// Scene data: every kind of field a component can take from a scene, and what bad data
// gets instead of a crash — a message naming the file, the object and the field, and a
// scene that is not entered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

// Probe types with many kinds of field are registered under the names that scene text uses, and
// the tests load such text and look at what was built or what was reported. One scene fills in
// every field of ProbeAllKinds; a table then gives one broken scene at a time to a new world,
// which must report a single error and hold no objects. The last two tests load scenes by name
// from temporary data and check that a refused load leaves the current scene in place. Registered
// names and JSON keys must agree, because an unknown key is itself an error.
VW_ENUM(ProbeMood, calm, angry = 4, sleepy);

// Gives Ref<ProbeTarget> something to find. Data names an object by its path and the component is
// looked up on that object, so a path to an existing object without a ProbeTarget is still an
// error.
class ProbeTarget : public Component {
  public:
    int id = 0;
};

VW_COMPONENT(ProbeTarget) {
    t.field("id", &ProbeTarget::id);
}

// Used both as a single field and as a list element, so references have to be resolved at nested
// places such as "spot.target" and "spots[1].marker".
struct ProbeSpot {
    std::string label;
    Vec3 offset{};
    Ref<GameObject> marker;
    Ref<ProbeTarget> target;
};

VW_STRUCT(ProbeSpot) {
    t.field("label", &ProbeSpot::label);
    t.field("offset", &ProbeSpot::offset);
    t.field("marker", &ProbeSpot::marker);
    t.field("target", &ProbeSpot::target);
}

// The plain members start at values that differ from those in the first test's scene, so a field
// the loader passed over would show up as a mismatch.
class ProbeAllKinds : public Component {
  public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    ProbeMood mood = ProbeMood::calm;
    Vec3 offset{};
    Quat turn{};
    Color tint{};
    Ref<GameObject> other;
    Ref<ProbeTarget> target;
    std::vector<Ref<GameObject>> others;
    std::vector<Ref<ProbeTarget>> targets;
    ProbeSpot spot;
    std::vector<ProbeSpot> spots;
    Curve curve;
    LayerMask mask;
};

// These strings are what scenes write as keys and what error messages print after the type, as in
// "ProbeAllKinds.count". Changing one means changing the scene texts and the expected messages
// below.
VW_COMPONENT(ProbeAllKinds) {
    using P = ProbeAllKinds;
    t.field("flag", &P::flag);
    t.field("count", &P::count);
    t.field("speed", &P::speed);
    t.field("title", &P::title);
    t.field("mood", &P::mood);
    t.field("offset", &P::offset);
    t.field("turn", &P::turn);
    t.field("tint", &P::tint);
    t.field("other", &P::other);
    t.field("target", &P::target);
    t.field("others", &P::others);
    t.field("targets", &P::targets);
    t.field("spot", &P::spot);
    t.field("spots", &P::spots);
    t.field("curve", &P::curve);
    t.field("mask", &P::mask);
}

TEST(SceneData, EveryFieldKindIsReadFromTheScene) {
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [
        {"name": "Lanes", "children": [
            {"name": "Lane0", "components": [{"type": "ProbeTarget", "id": 10}]},
            {"name": "Lane1", "components": [{"type": "ProbeTarget", "id": 11}]}]},
        {"name": "Holder", "tag": "Player", "layer": "Vehicle", "transform": {
            "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
         "components": [{"type": "ProbeAllKinds",
            "flag": true, "count": -7, "speed": 2.5, "title": "Dünen", "mood": "angry",
            "offset": [1, 2, 3], "turn": [0, 90, 0], "tint": "#ff800080",
            "other": {"ref": "Lanes/Lane0"}, "target": {"ref": "Lanes/Lane1"},
            "others": [{"ref": "Lanes/Lane1"}, null, {"ref": "Lanes"}],
            "targets": [{"ref": "Lanes/Lane1"}, {"ref": "Lanes/Lane0"}],
            "spot": {"label": "start", "offset": [0, 0, 5], "marker": {"ref": "Lanes"},
                     "target": {"ref": "Lanes/Lane0"}},
            "spots": [{"label": "a"}, {"label": "b", "target": {"ref": "Lanes/Lane1"}}],
            "curve": [[0, 0], [1, 10], [2, 0]],
            "mask": ["Default", "Vehicle"]}]}
    ]})"))
        << testing::PrintToString(w.errors());

    GameObject& holder = w.object("Holder");
    EXPECT_EQ(holder.tag(), "Player");
    // "Vehicle" resolves to layer 8, the same number that gives the mask below its second bit.
    EXPECT_EQ(holder.layer(), 8);
    // The scene gives the single number 2, which applies to all three axes.
    EXPECT_EQ(holder.transform().local_scale(), (Vec3{2, 2, 2}));
    // Rotations are compared by the angle between them, since the conversion from Euler angles
    // rounds and a quaternion and its negative are the same rotation.
    EXPECT_LT(angle_between(holder.transform().rotation(), Quat::euler(0, 90, 0)), 0.1f);

    const auto& p = w.component<ProbeAllKinds>("Holder");
    GameObject* lanes = w.find("Lanes");
    GameObject* lane0 = w.find("Lanes/Lane0");
    ProbeTarget* t0 = lane0->get_component<ProbeTarget>();
    ProbeTarget* t1 = w.find("Lanes/Lane1")->get_component<ProbeTarget>();
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.title, "Dünen");
    EXPECT_EQ(p.mood, ProbeMood::angry);
    // The enum sets angry to 4, though it is second in the list. Data names the value, so the
    // loader has to store the declared number and not the position 1.
    EXPECT_EQ(static_cast<int>(p.mood), 4);
    EXPECT_EQ(p.offset, (Vec3{1, 2, 3}));
    // The expected turn is built from an axis and an angle, so it does not lean on the Euler
    // conversion that the data goes through.
    EXPECT_LT(angle_between(p.turn, Quat::angle_axis(90, Vec3::up())), 0.1f);
    EXPECT_FLOAT_EQ(p.tint.r, 1.0f);
    // "#ff800080" holds red, green, blue and alpha as two hex digits each; 80 is 128, so green and
    // alpha are 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(p.tint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(p.tint.b, 0.0f);
    EXPECT_FLOAT_EQ(p.tint.a, 128 / 255.0f);
    EXPECT_EQ(p.other.get(), lane0);
    EXPECT_EQ(p.target.get(), t1);
    ASSERT_EQ(p.others.size(), 3u);
    EXPECT_EQ(p.others[0].get(), w.find("Lanes/Lane1"));
    // A null in the list keeps its place as an empty reference, so "Lanes" stays at index 2 and
    // the size is 3.
    EXPECT_FALSE(p.others[1]);
    EXPECT_EQ(p.others[2].get(), lanes);
    ASSERT_EQ(p.targets.size(), 2u);
    EXPECT_EQ(p.targets[0].get(), t1);
    EXPECT_EQ(p.targets[1].get(), t0);
    EXPECT_EQ(p.spot.label, "start");
    EXPECT_EQ(p.spot.offset, (Vec3{0, 0, 5}));
    EXPECT_EQ(p.spot.marker.get(), lanes);
    EXPECT_EQ(p.spot.target.get(), t0);
    ASSERT_EQ(p.spots.size(), 2u);
    EXPECT_EQ(p.spots[0].label, "a");
    // The first element gives only a label; a reference left out of the data stays empty and is no
    // error.
    EXPECT_FALSE(p.spots[0].target);
    EXPECT_EQ(p.spots[1].target.get(), t1);
    // Keys without tangents are joined by straight lines, held flat past the ends.
    EXPECT_FLOAT_EQ(p.curve.evaluate(0.5f), 5.0f);
    // Halfway from the key (1, 10) down to (2, 0), so 5 again; at 9, past the last key, the value
    // stays 0.
    EXPECT_FLOAT_EQ(p.curve.evaluate(1.5f), 5.0f);
    EXPECT_FLOAT_EQ(p.curve.evaluate(9.0f), 0.0f);
    // Each named layer sets the bit of its number: layer 0 gives 1 and layer 8 gives 256, together
    // 257.
    EXPECT_EQ(p.mask.value, (1u << 0) | (1u << 8));
    EXPECT_TRUE(w.logged_errors().empty());
}

// A scene whose "Holder/Inner" object carries `component`, beside an object without
// components and one with a ProbeTarget.
std::string scene_with(const std::string& component) {
    return R"({"objects": [
        {"name": "Plain"},
        {"name": "Lane", "components": [{"type": "ProbeTarget"}]},
        {"name": "Holder", "children": [{"name": "Inner", "components": [)" +
           component + "]}]}]}";
}

// `what` only labels a failure. Every string in `message_has` must occur in the one error that the
// scene produces, so a case can check the place and the reason separately.
struct BadCase {
    const char* what;
    std::string scene;
    std::vector<std::string> message_has;
};

// Each scene has a single fault, because the test demands exactly one error. Positions and sizes
// are worked out from the texts: the malformed one ends after 11 characters on its second line, so
// the error is at column 12, and the oversized one is 9 * 1048576 = 9437184 spaces plus 15
// characters of JSON, 9437199 bytes. Changing the text of such a case changes the expected numbers
// too.
std::vector<BadCase> bad_cases() {
    const std::string at = "Test.json: /Holder/Inner";
    return {
        {"unknown type",
         scene_with(R"({"type": "ProbeNope"})"),
         {at, "no component type \"ProbeNope\""}},
        {"unknown field",
         scene_with(R"({"type": "ProbeAllKinds", "cuont": 3})"),
         {at, "ProbeAllKinds has no field \"cuont\""}},
        {"wrong value type",
         scene_with(R"({"type": "ProbeAllKinds", "count": "three"})"),
         {at + "/ProbeAllKinds.count: expected a whole number, got \"three\""}},
        {"fraction for a whole number",
         scene_with(R"({"type": "ProbeAllKinds", "count": 2.5})"),
         {at + "/ProbeAllKinds.count: expected a whole number"}},
        {"short vector",
         scene_with(R"({"type": "ProbeAllKinds", "offset": [1, 2]})"),
         {at + "/ProbeAllKinds.offset: expected [x, y, z]"}},
        {"bad colour",
         scene_with(R"({"type": "ProbeAllKinds", "tint": "#ff80"})"),
         {at + "/ProbeAllKinds.tint: expected"}},
        {"ref to a missing object",
         scene_with(R"({"type": "ProbeAllKinds", "other": {"ref": "Nowhere"}})"),
         {at + "/ProbeAllKinds.other: no object at \"Nowhere\""}},
        {"ref to an object without the type",
         scene_with(R"({"type": "ProbeAllKinds", "target": {"ref": "Plain"}})"),
         {at + "/ProbeAllKinds.target: the object at \"Plain\" has no component"}},
        {"bad ref inside a list",
         scene_with(R"({"type": "ProbeAllKinds", "targets": [{"ref": "Lane"}, {"ref": "Plain"}]})"),
         {at + "/ProbeAllKinds.targets[1]: the object at \"Plain\""}},
        {"bad ref inside a structure",
         scene_with(R"({"type": "ProbeAllKinds", "spot": {"target": {"ref": "Plain"}}})"),
         {at + "/ProbeAllKinds.spot.target: the object at \"Plain\""}},
        {"bad ref inside a list of structures",
         scene_with(R"({"type": "ProbeAllKinds", "spots": [{}, {"marker": {"ref": "Gone"}}]})"),
         {at + "/ProbeAllKinds.spots[1].marker: no object at \"Gone\""}},
        {"unknown structure field",
         scene_with(R"({"type": "ProbeAllKinds", "spot": {"lable": "x"}})"),
         {at + "/ProbeAllKinds.spot: ProbeSpot has no field \"lable\""}},
        {"bad enum name",
         scene_with(R"({"type": "ProbeAllKinds", "mood": "happy"})"),
         {at + "/ProbeAllKinds.mood: expected one of calm, angry, sleepy, got \"happy\""}},
        {"unknown layer in a mask",
         scene_with(R"({"type": "ProbeAllKinds", "mask": ["Nope"]})"),
         {at + "/ProbeAllKinds.mask: no layer named \"Nope\""}},
        {"unknown object key",
         R"({"objects": [{"name": "Holder", "colour": 1}]})",
         {"Test.json: /Holder: unknown key \"colour\""}},
        {"bad JSON",
         "{\"objects\": [\n  {\"name\": ",
         {"Test.json: malformed JSON at line 2, column 12"}},
        {"name that is not a text",
         R"({"objects": [{"name": 5}]})",
         {"Test.json: /?: \"name\" must be a text, got 5"}},
        // Past a float's range, a number would become infinity in the game.
        {"float out of range",
         scene_with(R"({"type": "ProbeAllKinds", "speed": 1e39})"),
         {at + "/ProbeAllKinds.speed: expected a number within the range of a float"}},
        {"double out of float range in a vector",
         scene_with(R"({"type": "ProbeAllKinds", "offset": [0, 1e308, 0]})"),
         {at + "/ProbeAllKinds.offset: expected [x, y, z]"}},
        {"scale out of range",
         R"({"objects": [{"name": "Big", "transform": {"scale": -1e39}}]})",
         {"Test.json: /Big: transform.scale: expected a number within the range of a float"}},
        // Walking or printing these overflowed the stack.
        {"field value nested 50,000 deep",
         scene_with(R"({"type": "ProbeAllKinds", "speed": )" + std::string(50'000, '[') +
                    std::string(50'000, ']') + "}"),
         {"Test.json: nested deeper than 64 levels (the limit for data read by the game) at line "
          "4, column "}},
        {"children nested 20,000 deep",
         [] {
             // Every level opens an object and an array, so the limit of 64 is passed after some
             // thirty levels. The second loop closes them all and the return closes the outer
             // pair, so the JSON is well formed and depth is its only fault.
             std::string s = R"({"objects": [)";
             for (int i = 0; i < 20'000; ++i) s += R"({"name": "c", "children": [)";
             for (int i = 0; i < 20'000; ++i) s += "]}";
             return s + "]}";
         }(),
         {"Test.json: nested deeper than 64 levels"}},
        {"scene past the size cap",
         std::string(9u << 20, ' ') + R"({"objects": []})",
         {"Test.json: is 9437199 bytes, more than the 8388608 the game reads"}},
    };
}

TEST(SceneData, BadDataNamesFileObjectAndField) {
    for (const BadCase& c : bad_cases()) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so errors and objects from one cannot count towards the next.
        test::TestWorld w;
        ASSERT_FALSE(w.load(c.scene));
        // Stops the test unless there is exactly one error, which also makes the index 0 below
        // valid.
        ASSERT_EQ(w.errors().size(), 1u) << testing::PrintToString(w.errors());
        for (const std::string& part : c.message_has)
            EXPECT_NE(w.errors()[0].find(part), std::string::npos)
                << "\"" << w.errors()[0] << "\" lacks \"" << part << "\"";
        // The sound objects beside the faulty one, such as Plain and Lane, must not be left behind
        // either.
        EXPECT_TRUE(w.engine().objects().empty());
    }
}

TEST(SceneData, ASceneWithErrorsIsNotEntered) {
    test::TempData data;
    data.scene("Good", R"({"objects": [{"name": "GoodThing"}]})");
    // BrokenThing is valid in itself; one bad reference in its child is enough to refuse the whole
    // scene.
    data.scene("Broken", R"({"objects": [{"name": "BrokenThing", "children": [
        {"name": "Inner", "components": [{"type": "ProbeAllKinds", "other": {"ref": "Gone"}}]}]}]})");
    // `data` is declared before the world, so it is destroyed after it and outlives the engine
    // that was given its options.
    test::TestWorld w(data.options());
    ASSERT_TRUE(w.load_scene("Good"));

    EXPECT_FALSE(w.engine().load_scene("Broken"));
    // The asynchronous request is refused at the call as well, not at the end of the frame, so no
    // switch may be left pending.
    EXPECT_FALSE(w.engine().load_scene_async("Broken"));
    EXPECT_FALSE(w.engine().scene_switch_pending());
    // Gives a switch that had been queued after all the frame it needs to happen, before the scene
    // is checked.
    w.step();
    EXPECT_EQ(w.engine().active_scene_name(), "Good");
    EXPECT_NE(w.find("GoodThing"), nullptr);
    EXPECT_EQ(w.find("BrokenThing"), nullptr);

    // For a scene loaded by name the message begins with the file's path under the data root,
    // where text loaded directly is called "Test.json".
    const std::string where =
        data.root() + "/scenes/Broken.json: /BrokenThing/Inner/ProbeAllKinds.other: no object at";
    ASSERT_FALSE(w.logged_errors().empty());
    EXPECT_NE(w.logged_errors()[0].find(where), std::string::npos) << w.logged_errors()[0];
    // The detailed fault is logged first, and the last error names the scene that was refused.
    EXPECT_NE(w.logged_errors().back().find("\"Broken\""), std::string::npos);
}

TEST(SceneData, AnUnknownSceneIsLoggedAndRefused) {
    test::TempData data;
    data.scene("Good", R"({"objects": [{"name": "GoodThing"}]})");
    test::TestWorld w(data.options());
    ASSERT_TRUE(w.load_scene("Good"));
    // "../Good" is refused although a scene called Good exists: a name cannot climb out of the
    // scene folder to reach a file.
    for (const char* name : {"Nope", "../Good", ""}) {
        SCOPED_TRACE(name);
        // Without this the errors of earlier names would add up and the count of one below would
        // fail.
        w.clear_log();
        EXPECT_FALSE(w.engine().scene_exists(name));
        EXPECT_FALSE(w.engine().load_scene(name));
        // One error for both calls together, so asking whether a scene exists and then failing to
        // load it does not report the name twice.
        ASSERT_EQ(w.logged_errors().size(), 1u);
        EXPECT_NE(w.logged_errors()[0].find(std::string("\"") + name + "\""), std::string::npos)
            << w.logged_errors()[0];
    }
    EXPECT_EQ(w.engine().active_scene_name(), "Good");
    EXPECT_NE(w.find("GoodThing"), nullptr);
}

}  // namespace
}  // namespace vw
