// Settings and state: data gives a component its settings; its run-time state is shown in
// the dump but refused in scenes, templates and their overrides, by file, object, component
// and field. The data check reports settings outside their declared range, once per file
// that writes them, while the game still loads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_loader.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

struct ProbeGear {
    float ratio = 1;
    int shifts = 0;  // counted while driving
};

VW_STRUCT(ProbeGear) {
    t.field("ratio", &ProbeGear::ratio).range(0.1, 10);
    t.field("shifts", &ProbeGear::shifts).state();
}

class ProbeRoles : public Component {
  public:
    float grip = 0.5f;
    std::vector<float> lanes;
    ProbeGear gear;
    std::vector<ProbeGear> gears;
    int laps = 0;
    float speed = 0;
};

VW_COMPONENT(ProbeRoles) {
    using P = ProbeRoles;
    t.field("grip", &P::grip).range(0, 1);
    t.field("lanes", &P::lanes).unit("m").range(-10, 10);
    t.field("gear", &P::gear);
    t.field("gears", &P::gears);
    t.field("laps", &P::laps).state();
    t.field("speed", &P::speed).state().unit("speed units");
}

TEST(FieldRoles, StateIsDumpedButRefusedInDataByName) {
    test::TempData data;
    data.resource("Probe/Car", R"({"name": "Car", "components": [{"type": "ProbeRoles"}]})");
    data.resource("Probe/Lapped", R"({"template": "Probe/Car",
        "components": [{"type": "ProbeRoles", "laps": 3}]})");
    test::TestWorld w(data.options());

    struct Case {
        const char* scene;
        const char* error;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "Car", "components": [{"type": "ProbeRoles", "laps": 2}]}]})",
         "Test.json: /Car: ProbeRoles.laps is run-time state, not a setting: data cannot give it"},
        {R"({"objects": [{"template": "Probe/Car", "name": "Mine",
             "components": [{"type": "ProbeRoles", "speed": 40}]}]})",
         "Test.json: /Mine: ProbeRoles.speed is run-time state, not a setting: data cannot give "
         "it"},
        {R"({"objects": [{"name": "Car", "components": [{"type": "ProbeRoles",
             "gears": [{"ratio": 2}, {"ratio": 1, "shifts": 4}]}]}]})",
         "Test.json: /Car/ProbeRoles.gears[1].shifts: is run-time state of ProbeGear, not a "
         "setting data can give"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(w.load(c.scene)) << c.scene;
        ASSERT_EQ(w.errors().size(), 1u) << c.scene;
        EXPECT_EQ(w.errors()[0], c.error);
    }
    // A template that sets state is refused as a whole, with the file that does it named.
    EXPECT_FALSE(w.load(R"({"objects": [{"template": "Probe/Lapped"}]})"));
    EXPECT_FALSE(w.engine().load_template("Probe/Lapped"));

    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Car", "components": [{"type": "ProbeRoles",
        "grip": 0.75, "gear": {"ratio": 3}}]}]})"))
        << w.errors().front();
    w.component<ProbeRoles>("Car").laps = 7;
    w.component<ProbeRoles>("Car").gear.shifts = 2;
    EXPECT_EQ(w.field("Car", "ProbeRoles.laps"), 7);
    EXPECT_EQ(w.field("Car", "ProbeRoles.gear"), (nlohmann::json{{"ratio", 3}, {"shifts", 2}}));
    EXPECT_EQ(w.field("Car", "ProbeRoles.grip"), 0.75);
}

TEST(FieldRoles, TheDataCheckReportsValuesOutsideTheirRangeOnceWhereTheyAreWritten) {
    test::TempData data;
    data.resource("Probe/Slippy", R"({"name": "Slippy", "components": [
        {"type": "ProbeRoles", "grip": 1.5}]})");
    const char* scene = R"({"objects": [
        {"name": "Ok", "components": [{"type": "ProbeRoles", "grip": 1, "lanes": [-10, 0, 10],
                                       "gear": {"ratio": 0.1}}]},
        {"template": "Probe/Slippy"},
        {"template": "Probe/Slippy", "name": "Wide", "components": [
            {"type": "ProbeRoles", "lanes": [0, 12.5], "gears": [{"ratio": 1}, {"ratio": 0}]}]}]})";
    data.scene("Track", scene);
    data.scene("Track2", R"({"objects": [{"template": "Probe/Slippy"}]})");
    test::TestWorld w(data.options());

    const std::string root = data.root();
    const std::vector<std::string> expected = {
        root + "/scenes/Track.json: /Wide/ProbeRoles.gears[1].ratio: 0 is outside 0.1..10",
        root + "/scenes/Track.json: /Wide/ProbeRoles.lanes[1]: 12.5 m is outside -10..10 m",
        root + "/resources/Probe/Slippy.json: /Slippy/ProbeRoles.grip: 1.5 is outside 0..1",
    };
    EXPECT_EQ(w.engine().loader().check_all(), expected);

    // The game plays such data as it is: a range is a note for whoever writes the data.
    ASSERT_TRUE(w.load_scene("Track"));
    EXPECT_EQ(w.component<ProbeRoles>("Wide").lanes[1], 12.5f);
    EXPECT_EQ(w.component<ProbeRoles>("Slippy").grip, 1.5f);
}

}  // namespace
}  // namespace vw
