// Pick-ups sorted and shown by distance, the oil patch's slip, and the end-of-run labels.
#include <string>

#include <gtest/gtest.h>

#include "highway/collectable_objets.hpp"
#include "highway/display_total.hpp"
#include "highway/magic_box.hpp"
#include "highway/oil.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"
#include "vehicles/skidmarks.hpp"

namespace vw::test {
namespace {

// Wraps a list of objects in a whole scene and loads it at once. When the case ends, the errors
// logged meanwhile become test failures unless their text contains `tolerated`. As that string is
// read only then, a case may set it after the scene has loaded and still cover errors logged by
// the load.
struct Scene {
    TestWorld world;
    explicit Scene(const std::string& objects) {
        // A failed load is reported with its first error. ADD_FAILURE does not leave the
        // constructor, so the case goes on.
        if (!world.load(R"({"objects": [)" + objects + "]}"))
            ADD_FAILURE() << world.errors().front();
    }
    ~Scene() {
        // The emptiness check has to come first: find() meets an empty string at the start of any
        // text, so without it a case that tolerates nothing would let all errors through.
        for (const std::string& e : world.logged_errors())
            if (tolerated.empty() || e.find(tolerated) == std::string::npos) ADD_FAILURE() << e;
    }
    std::string tolerated;  // errors containing this belong to the case's bare set-up
};

// JSON for one child with a renderer, on the z axis so that z alone is its distance from the
// origin. std::to_string writes six decimals: 49.99f becomes 49.990002, still below the limit of
// 50 that the distance case tests.
std::string pickup(const std::string& name, float z, const std::string& tag = "Untagged") {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag +
           R"(", "transform": {"position": [0, 0, )" + std::to_string(z) +
           R"(]}, "components": [{"type": "MeshRenderer"}]})";
}

// Fields to paste into a CollectableObjets object after a comma. The text ends without one, so the
// caller closes the object or adds its own.
const char* kNames = R"("batteryName": "Battery", "twentyFiveDollarsName": "Coin",
    "fiftyDollarsName": "Coin50", "hundredDollarsName": "Coin100",
    "fiveHundredDollarsName": "Coin500")";

// "Cell" is given both as the battery name and as the 25-coin name. The one child matches twice,
// and the tag set last, TwentyFiveCoins, is the one that stays.
TEST(Collectables, ChildrenAreTaggedByNameAndASharedNameTakesTheLaterKind) {
    Scene s(R"({"name": "Group", "components": [{"type": "CollectableObjets",
                 "batteryName": "Cell", "twentyFiveDollarsName": "Cell",
                 "fiftyDollarsName": "Coin50", "hundredDollarsName": "Coin100",
                 "fiveHundredDollarsName": "Coin500"}],
               "children": [)" +
            pickup("Cell", 0) + "," + pickup("Coin50", 0) + "," + pickup("Coin100", 0) + "," +
            pickup("Coin500", 0) + "," + pickup("Sign", 0, "Keep") + "]}");
    s.world.step(1);
    auto& group = s.world.component<CollectableObjets>("Group");
    EXPECT_EQ(s.world.object("Group/Cell").tag(), "TwentyFiveCoins");
    // The same object is counted here and in the next line: a second match does not take it out of
    // the first list.
    EXPECT_EQ(group.batteries.size(), 1u);
    EXPECT_EQ(group.twentyFiveDollars.size(), 1u);
    EXPECT_EQ(s.world.object("Group/Coin50").tag(), "FiftyCoins");
    EXPECT_EQ(s.world.object("Group/Coin100").tag(), "HundredCoins");
    EXPECT_EQ(s.world.object("Group/Coin500").tag(), "FiveHundredCoins");
    EXPECT_EQ(s.world.object("Group/Sign").tag(), "Keep");
    // "Sign" has none of the configured names and keeps its tag, but it is still shown and turned
    // like the others: four named children and the sign make 5.
    EXPECT_EQ(group.collectableObjects.size(), 5u);
    EXPECT_EQ(group.collectableRenderers.size(), 5u);
}

// The player is at the origin, so each z is a distance. The limit is strict: 49.99 is shown and
// exactly 50 is hidden. The sign at 10 shows that an unnamed child follows the same rule.
TEST(Collectables, OnlyPickUpsCloserThanFiftyAreShownAndTurn) {
    Scene s(std::string(R"({"name": "Player", "tag": "Player"},
             {"name": "Group", "components": [{"type": "CollectableObjets", )") +
            kNames + R"(}], "children": [)" + pickup("Coin", 49.99f) + "," + pickup("Battery", 50) +
            "," + pickup("Sign", 10) + "," + pickup("Coin100", 20) + "]}");
    s.world.step(1);
    s.world.object("Group/Coin100").set_active(false);  // collected
    s.world.step(3);                                    // past the first 0.04 s tick
    struct Case {
        const char* path;
        bool shown;
    };
    for (const Case& c :
         {Case{"Group/Coin", true}, Case{"Group/Battery", false}, Case{"Group/Sign", true}}) {
        GameObject& o = s.world.object(c.path);
        EXPECT_EQ(o.get_component<MeshRenderer>()->enabled(), c.shown) << c.path;
        // Turning goes with showing, so one flag serves both checks. Half a degree tells a pick-up
        // that has begun to turn from one still at its starting angle of 0.
        EXPECT_EQ(o.transform().local_euler_angles().y > 0.5f, c.shown) << c.path;
    }
    // Walks the children because an inactive object is not found by its path, as the hidden "Lose"
    // label shows in the last case.
    GameObject* taken = nullptr;
    for (auto& child : s.world.object("Group").transform().children())
        if (child->game_object().name() == "Coin100") taken = &child->game_object();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->transform().local_euler_angles().y, 0);  // inactive ones are skipped
}

// The car has four wheels with a known grip of 1.3. Runner shares its layer but not its tag, and
// Truck is on another layer, so layer and tag can be tested apart. The patch lies 50 m off and the
// car has no gravity, so entries come from the cases' own calls and not from contact.
std::string oil_scene() {
    std::string wheels;
    for (int i = 0; i < 4; ++i)
        wheels += (i ? "," : "") + std::string(R"({"name": "W)") + std::to_string(i) +
                  R"(", "components": [{"type": "WheelCollider",
                       "sideways_friction": {"stiffness": 1.3}}, {"type": "SkidMarks"}]})";
    return R"({"name": "Car", "tag": "Player", "layer": "Vehicle", "components": [
                 {"type": "Rigidbody", "use_gravity": false},
                 {"type": "BoxCollider"}], "children": [)" +
           wheels + R"(]},
              {"name": "Runner", "layer": "Vehicle", "components": [{"type": "BoxCollider"}]},
              {"name": "Truck", "layer": "TrafficCar", "components": [{"type": "BoxCollider"}]},
              {"name": "Patch", "transform": {"position": [0, 0, 50]}, "components": [
                 {"type": "BoxCollider", "is_trigger": true}, {"type": "Oil"}]})";
}

// Runs one frame before the first entry, then lets a case start slips by hand and look at all the
// wheels together.
struct OilWorld : Scene {
    OilWorld() : Scene(oil_scene()) { world.step(1); }
    Oil& oil() { return world.component<Oil>("Patch"); }
    // Calls the patch's handler directly, so a slip starts at an exact moment without driving
    // there. The named object must have a collider, since the pointer is used unchecked.
    void enter(const char* who) {
        oil().on_trigger_enter(*world.object(who).get_component<Collider>());
    }
    // True only if all four wheels match. The grip is compared exactly, so a restored value that
    // differs from 1.3f by a rounding error counts as not restored.
    bool wheels(float stiffness, bool oil_marks) {
        for (int i = 0; i < 4; ++i) {
            GameObject& w = world.object("Car/W" + std::to_string(i));
            if (w.get_component<WheelCollider>()->sideways_friction.stiffness != stiffness ||
                w.get_component<SkidMarks>()->oilMarks != oil_marks)
                return false;
        }
        return true;
    }
};

TEST(OilPatch, OnlyAVehicleLayerColliderStartsASlipAndItActsOnThePlayer) {
    OilWorld w;
    w.enter("Truck");
    EXPECT_TRUE(w.wheels(1.3f, false));
    w.enter("Runner");  // any object on "Vehicle": the slip still takes the player's wheels
    EXPECT_TRUE(w.wheels(0.25f, true));
    // Together with the next step this brackets the 2 s slip: still on at 1.9 s, over at 2.1 s.
    w.world.step_seconds(1.9);
    EXPECT_TRUE(w.wheels(0.25f, true));
    w.world.step_seconds(0.2);
    EXPECT_TRUE(w.wheels(1.3f, false));
}

TEST(OilPatch, EnteringAgainWhileSlippingStillRestoresTheOriginalGrip) {
    OilWorld w;
    w.enter("Car");
    w.world.step_seconds(1);
    w.enter("Car");  // the lowered grip must not become the one to restore
    // Now 2.5 s after the first entry, whose slip would have ended at 2 s, but only 1.5 s after
    // the second.
    w.world.step_seconds(1.5);
    EXPECT_TRUE(w.wheels(0.25f, true));  // the second entry runs its own 2 s
    // At 3.1 s the second slip, due to end at 3 s, is over too. Had the second entry saved the
    // grip it found, the wheels would be left at 0.25.
    w.world.step_seconds(0.6);
    EXPECT_TRUE(w.wheels(1.3f, false));
}

// With no label given, Display falls back to the Text beside it and keeps it in `label`, which the
// last check reads. No frame is run, so this must work before any update.
TEST(EndLabels, DisplayShowsTheTotalOnItsOwnTextWhenNoLabelIsSet) {
    Scene s(R"({"name": "Total", "components": [{"type": "Text", "text": "0"},
                                                {"type": "DisplayTotal"}]})");
    auto& total = s.world.component<DisplayTotal>("Total");
    total.Display(1250);
    EXPECT_EQ(s.world.component<Text>("Total").text, "1250");
    EXPECT_EQ(total.label.get(), &s.world.component<Text>("Total"));
}

// Win starts hidden and Lose shown, so both must change for the case to pass. The score goes from
// the box through the display to the DisplayTotal under Win, which has no label and writes to its
// own Text.
TEST(EndLabels, ThePrizeBoxShowsTheWinLabelWithTheTotalAndEngagesItsPlatform) {
    Scene s(R"({"name": "InGameUI", "components": [{"type": "MenuHandlerGameplay",
                  "winLabel": {"ref": "InGameUI/Win"}, "looseLabel": {"ref": "InGameUI/Lose"}}],
                "children": [
                  {"name": "Win", "active": false, "children": [{"name": "Total",
                     "components": [{"type": "Text"}, {"type": "DisplayTotal"}]}]},
                  {"name": "Lose"}]},
               {"name": "Platform", "components": [{"type": "Animator",
                  "bools": [{"name": "PlatformEngaged", "value": 0}]}]},
               {"name": "Box", "tag": "MagicBox", "components": [
                  {"type": "MagicBox", "platform": {"ref": "Platform"}}]})");
    s.tolerated = "MenuHandlerGameplay.";  // a display with only the two labels
    auto& box = s.world.component<MagicBox>("Box");
    box.AnimateBox();
    EXPECT_TRUE(s.world.component<Animator>("Platform").get_bool("PlatformEngaged"));
    // Called by its registered name with a packed argument, so the binding is tested along with
    // the method.
    s.world.object("Box").get_component<MagicBox>()->call("DisplayScore", OpArg::of(7540));
    EXPECT_TRUE(s.world.object("InGameUI/Win").active_self());
    EXPECT_EQ(s.world.find("InGameUI/Lose"), nullptr);  // hidden
    EXPECT_EQ(s.world.component<Text>("InGameUI/Win/Total").text, "7540");
}

}  // namespace
}  // namespace vw::test
