// Templates by resource path, variants with overrides, and copies (of templates and of live
// objects) whose references inside the copied tree lead to the copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/field_json.hpp"
#include "platform/core/reflect.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

// Carries nothing but an id, so a test can tell which of several parts on one object a reference
// reached. The base car numbers them 1 on Body, 2 on FL and 3 on FR.
class ProbePart : public Component {
  public:
    int id = 0;
};

VW_COMPONENT(ProbePart) {
    t.field("id", &ProbePart::id);
}

// Puts references one level down inside a plain struct. ProbeCar holds it both as a single field
// and as vector elements, so loading and copying have to descend into structs to find them.
struct ProbeMount {
    Ref<GameObject> at;
    Ref<ProbePart> part;
};

VW_STRUCT(ProbeMount) {
    t.field("at", &ProbeMount::at);
    t.field("part", &ProbeMount::part);
}

// Holds a reference in several shapes: to an object, to a component, in a vector, in a struct and
// in a vector of structs. The two scalars serve the override checks, and the last two references
// lead out of the tree, where a copy has to share the target.
class ProbeCar : public Component {
  public:
    float speed = 0;
    std::string model;
    Ref<GameObject> body;
    Ref<ProbePart> motor;
    std::vector<Ref<GameObject>> wheels;
    std::vector<Ref<ProbePart>> parts;
    ProbeMount mount;
    std::vector<ProbeMount> mounts;
    Ref<GameObject> road;        // outside the car
    Ref<ProbePart> garage_part;  // outside the car
};

// These names are the keys the JSON below uses. The live-copy test also walks this field list to
// compare a copy with its source, so a member added to the class but not listed here would escape
// that comparison.
VW_COMPONENT(ProbeCar) {
    t.field("speed", &ProbeCar::speed);
    t.field("model", &ProbeCar::model);
    t.field("body", &ProbeCar::body);
    t.field("motor", &ProbeCar::motor);
    t.field("wheels", &ProbeCar::wheels);
    t.field("parts", &ProbeCar::parts);
    t.field("mount", &ProbeCar::mount);
    t.field("mounts", &ProbeCar::mounts);
    t.field("road", &ProbeCar::road);
    t.field("garage_part", &ProbeCar::garage_part);
}

// Reference paths start at the car's own root, so the same text fits wherever the car is placed.
// The field's type decides what a path yields: "Body" gives the object for `body` and that
// object's ProbePart for `motor`.
constexpr const char* kBaseCar = R"({"name": "Car",
    "components": [{"type": "ProbeCar", "speed": 10, "model": "base",
        "body": {"ref": "Body"}, "motor": {"ref": "Body"},
        "wheels": [{"ref": "Wheels/FL"}, {"ref": "Wheels/FR"}],
        "parts": [{"ref": "Wheels/FL"}, {"ref": "Body"}],
        "mount": {"at": {"ref": "Wheels"}, "part": {"ref": "Wheels/FR"}},
        "mounts": [{"at": {"ref": ""}, "part": {"ref": "Body"}}]}],
    "children": [
        {"name": "Body", "components": [{"type": "ProbePart", "id": 1}]},
        {"name": "Wheels", "children": [
            {"name": "FL", "components": [{"type": "ProbePart", "id": 2}]},
            {"name": "FR", "components": [{"type": "ProbePart", "id": 3}]}]}]})";

// Cars/Base, and Cars/Fast: the same car with two values changed.
struct Garage {
    // Each test declares its Garage before the world built from options(), so this data is
    // destroyed after that world.
    test::TempData data;
    Garage() {
        data.scene("Empty", R"({"objects": []})");
        data.resource("Cars/Base", kBaseCar);
        // Only speed, model and the name are given. The references and children come from
        // Cars/Base and must resolve within the variant's own tree.
        data.resource("Cars/Fast", R"({"template": "Cars/Base", "name": "FastCar",
            "components": [{"type": "ProbeCar", "speed": 30, "model": "fast"}]})");
    }
};

// Every reference of the car leads to the matching part of `root`'s own tree (the motor to
// `motor` when given, else to the body's part).
void expect_refs_inside(GameObject& root, const ProbePart* motor = nullptr) {
    SCOPED_TRACE(root.path());
    // Needs a ProbeCar on `root` and the four children looked up below; the results are
    // dereferenced without a check.
    auto& car = *root.get_component<ProbeCar>();
    Transform& t = root.transform();
    GameObject* body = &t.find("Body")->game_object();
    GameObject* wheels = &t.find("Wheels")->game_object();
    GameObject* fl = &t.find("Wheels/FL")->game_object();
    GameObject* fr = &t.find("Wheels/FR")->game_object();
    // Compares addresses, not names or paths: a copy's parts have the same names as the
    // original's, so a reference still leading to the original would look right by name.
    EXPECT_EQ(car.body.get(), body);
    EXPECT_EQ(car.motor.get(), motor ? motor : body->get_component<ProbePart>());
    // The size is asserted before indexing. A failed ASSERT returns from this helper only, and the
    // calling test carries on.
    ASSERT_EQ(car.wheels.size(), 2u);
    EXPECT_EQ(car.wheels[0].get(), fl);
    EXPECT_EQ(car.wheels[1].get(), fr);
    ASSERT_EQ(car.parts.size(), 2u);
    EXPECT_EQ(car.parts[0].get(), fl->get_component<ProbePart>());
    EXPECT_EQ(car.parts[1].get(), body->get_component<ProbePart>());
    EXPECT_EQ(car.mount.at.get(), wheels);
    EXPECT_EQ(car.mount.part.get(), fr->get_component<ProbePart>());
    ASSERT_EQ(car.mounts.size(), 1u);
    // The root is a target too, so remapping must cover the top object of the tree and not just
    // its descendants.
    EXPECT_EQ(car.mounts[0].at.get(), &root);
    EXPECT_EQ(car.mounts[0].part.get(), body->get_component<ProbePart>());
}

TEST(Templates, LoadByResourcePathWithVariants) {
    Garage g;
    test::TestWorld w(g.data.options());
    ASSERT_TRUE(w.load_scene("Empty"));
    Prefab base = w.engine().load_template("Cars/Base");
    Prefab fast = w.engine().load_template("Cars/Fast");
    ASSERT_TRUE(base && fast);
    EXPECT_EQ(fast.path(), "Cars/Fast");

    GameObject* b = w.engine().instantiate(base);
    GameObject* f = w.engine().instantiate(fast, Vec3{5, 0, 0}, Quat::euler(0, 90, 0));
    ASSERT_TRUE(b && f);
    EXPECT_EQ(b->name(), "Car");
    EXPECT_EQ(f->name(), "FastCar");
    EXPECT_EQ(f->transform().position(), (Vec3{5, 0, 0}));
    const auto& bc = *b->get_component<ProbeCar>();
    const auto& fc = *f->get_component<ProbeCar>();
    EXPECT_EQ(bc.speed, 10);
    EXPECT_EQ(bc.model, "base");
    EXPECT_EQ(fc.speed, 30);
    EXPECT_EQ(fc.model, "fast");
    // The variant says nothing about the wheels, so id 3 can only have come through from the base.
    EXPECT_EQ(f->transform().find("Wheels/FR")->game_object().get_component<ProbePart>()->id, 3);
    expect_refs_inside(*b);
    expect_refs_inside(*f);
    EXPECT_TRUE(w.logged_errors().empty());
}

TEST(Templates, SceneObjectsCanBeVariantsOfTemplates) {
    Garage g;
    test::TestWorld w(g.data.options());
    ASSERT_TRUE(w.load(R"({"objects": [
        {"template": "Cars/Base", "name": "Mine", "transform": {"position": [0, 0, 9]},
         "components": [{"type": "ProbeCar", "speed": 5}]},
        {"template": "Cars/Fast", "components": [{"type": "ProbeCar", "model": "fast red"}]},
        {"template": "Cars/Base", "name": "Tagged", "tag": "Player", "active": false}
    ]})"))
        << testing::PrintToString(w.errors());

    GameObject& mine = w.object("Mine");
    EXPECT_EQ(mine.get_component<ProbeCar>()->speed, 5);
    EXPECT_EQ(mine.get_component<ProbeCar>()->model, "base");
    EXPECT_EQ(mine.transform().position(), (Vec3{0, 0, 9}));
    GameObject& fast = w.object("FastCar");  // a variant of a variant keeps its name
    // Overrides stack field by field. Speed goes 10, then 30 from Cars/Fast, and the scene leaves
    // it; model goes "base", "fast", "fast red".
    EXPECT_EQ(fast.get_component<ProbeCar>()->speed, 30);
    EXPECT_EQ(fast.get_component<ProbeCar>()->model, "fast red");
    expect_refs_inside(mine);
    expect_refs_inside(fast);
    EXPECT_EQ(w.find("Tagged"), nullptr);  // inactive, as its override says
    // find() does not return the inactive object, so it is looked up in the engine's own list,
    // which holds inactive objects as well.
    auto tagged = std::find_if(w.engine().objects().begin(), w.engine().objects().end(),
                               [](auto& o) { return o->name() == "Tagged"; });
    ASSERT_NE(tagged, w.engine().objects().end());
    EXPECT_EQ((*tagged)->tag(), "Player");
    EXPECT_FALSE((*tagged)->active_self());
}

TEST(Templates, AMissingTemplateIsEmptyAndNotAnError) {
    Garage g;
    test::TestWorld w(g.data.options());
    // The second path tries to climb out of the resources folder with "..", and must come back
    // empty just like a name that does not exist.
    for (const char* path : {"Cars/Nope", "../scenes/Empty", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(w.engine().load_template(path));
    }
    EXPECT_TRUE(w.logged_errors().empty()) << testing::PrintToString(w.logged_errors());
}

TEST(Templates, BadOrMissingTemplatesInASceneAreDataErrors) {
    Garage g;
    // "sped" matches no field of ProbeCar, so this template exists but fails its check, unlike a
    // missing one.
    g.data.resource("Cars/Bad",
                    R"({"name": "Bad", "components": [{"type": "ProbeCar", "sped": 1}]})");
    struct Case {
        const char* scene;
        // A part of the first error's text. The third case expects "/Car" because its scene entry
        // gives no name and so keeps the template's.
        const char* message_has;
    } cases[] = {
        {R"({"objects": [{"template": "Cars/Nope", "name": "X"}]})", "no template \"Cars/Nope\""},
        {R"({"objects": [{"template": "Cars/Bad"}]})", "template \"Cars/Bad\" has 1 error"},
        {R"({"objects": [{"template": "Cars/Base", "components": [{"type": "ProbeCar", "speed": "x"}]}]})",
         "/Car/ProbeCar.speed: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new world for each case, so errors()[0] belongs to this scene and not to the one
        // before.
        test::TestWorld w(g.data.options());
        ASSERT_FALSE(w.load(c.scene));
        ASSERT_FALSE(w.errors().empty());
        EXPECT_NE(w.errors()[0].find(c.message_has), std::string::npos) << w.errors()[0];
    }
    // The bad template's own errors are logged against its file and object.
    test::TestWorld w(g.data.options());
    // Loading from code also gives an empty result here, but a template that exists and is wrong
    // gets logged, while a missing one stays silent.
    EXPECT_FALSE(w.engine().load_template("Cars/Bad"));
    ASSERT_FALSE(w.logged_errors().empty());
    EXPECT_NE(
        w.logged_errors()[0].find("resources/Cars/Bad.json: /Bad: ProbeCar has no field \"sped\""),
        std::string::npos)
        << w.logged_errors()[0];
}

TEST(Templates, CopiesOfALiveObjectPointAtTheirOwnParts) {
    Garage g;
    test::TestWorld w(g.data.options());
    ASSERT_TRUE(w.load(R"({"objects": [
        {"name": "Road"},
        {"name": "Garage", "components": [{"type": "ProbePart", "id": 9}]},
        {"template": "Cars/Base", "name": "Mine", "transform": {"position": [3, 0, 0]},
         "components": [{"type": "ProbeCar", "road": {"ref": "Road"},
                         "garage_part": {"ref": "Garage"}}]}
    ]})"))
        << testing::PrintToString(w.errors());
    w.step();

    // Live changes, not the template's values, are what a copy takes. The motor becomes the
    // last of three parts on the body, the first of which is already destroyed: the copy
    // has one part fewer there and must still find the right one.
    GameObject& mine = w.object("Mine");
    auto& car = *mine.get_component<ProbeCar>();
    car.speed = 77;
    GameObject& body = w.object("Mine/Body");
    body.add_component<ProbePart>().id = 4;
    auto& last = body.add_component<ProbePart>();
    last.id = 5;
    // Index 1 is the part with id 4, leaving ids 1 and 5. The motor's part was added third but is
    // second in the copy, so carrying over its old position would miss it.
    w.engine().destroy(*body.components()[1]);
    car.motor = &last;

    // No position is passed, so the copy takes the live object's own, (3, 0, 0).
    GameObject* copy = w.engine().instantiate(mine);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &mine);
    auto& cc = *copy->get_component<ProbeCar>();
    EXPECT_EQ(cc.speed, 77);
    EXPECT_EQ(copy->transform().position(), (Vec3{3, 0, 0}));

    // Field for field, the copy equals the original (references show as paths, and the
    // copy's parts have the same names).
    for (const FieldInfo& f : type_of<ProbeCar>().fields)
        EXPECT_EQ(field_to_json(*f.type, field_address(cc, f), w.engine().layers()),
                  field_to_json(*f.type, field_address(car, f), w.engine().layers()))
            << f.name;

    // Equal paths do not prove that the references lead to separate objects, so from here on the
    // targets themselves are checked.
    GameObject* copy_body = &copy->transform().find("Body")->game_object();
    ASSERT_EQ(copy_body->components().size(), 2u);
    ASSERT_NE(cc.motor.get(), nullptr);
    // Ids 1 and 5 are the same type on the same object; only the id shows that the reference did
    // not fall back to the first part.
    EXPECT_EQ(cc.motor->id, 5);
    // Passing the copy's own motor makes the helper's motor check true by itself, since the motor
    // is no longer the body's first part. The next line is what proves that it sits on the copied
    // body.
    expect_refs_inside(*copy, cc.motor.get());
    EXPECT_EQ(&cc.motor->game_object(), copy_body);
    EXPECT_EQ(car.motor.get(), &last) << "the original is untouched";

    // What lies outside the copied tree is shared, not copied.
    EXPECT_EQ(cc.road.get(), w.find("Road"));
    EXPECT_EQ(cc.garage_part.get(), w.find("Garage")->get_component<ProbePart>());
    EXPECT_EQ(copy->transform().find("Wheels/FR")->game_object().get_component<ProbePart>()->id, 3);
}

TEST(Templates, CopiesOfACopyAndOfAChildStayConsistent) {
    Garage g;
    test::TestWorld w(g.data.options());
    ASSERT_TRUE(w.load_scene("Empty"));
    Prefab base = w.engine().load_template("Cars/Base");
    GameObject* first = w.engine().instantiate(base);
    GameObject* second = w.engine().instantiate(*first);
    // The second argument is the parent. The first car's tree now contains another whole car, with
    // a Body and Wheels of its own.
    GameObject* third = w.engine().instantiate(*second, first);  // under the first car
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(third->transform().parent(), &first->transform());
    // Checked after all the copying is done, so a later copy that redirected an earlier car's
    // references would show up here.
    for (GameObject* o : {first, second, third}) expect_refs_inside(*o);
    EXPECT_NE(first->get_component<ProbeCar>()->body.get(),
              second->get_component<ProbeCar>()->body.get());
}

}  // namespace
}  // namespace vw
