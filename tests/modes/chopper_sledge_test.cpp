// The landing sledge: where it is put over near and far ground, at the helicopter's own scale,
// and the brake it holds on every wheel.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "modes/chopper_sledge.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "support/test_world.hpp"

namespace vw {

// Sets a brake torque on the wheels before the sledge's frame step, as a driving
// controller would.
class BrakeMeddler : public Component {
  public:
    // The wheels are gathered anew each frame, so one added later gets 5000 as well. The test
    // relies on that to tell the wheels the sledge holds from those it does not.
    void update() override {
        std::vector<WheelCollider*> wheels;
        game_object().get_components_in_children<WheelCollider>(wheels, true);
        for (WheelCollider* w : wheels) w->brake_torque = 5000;
    }
};
VW_COMPONENT(BrakeMeddler) {}

namespace {

using nlohmann::json;
using test::TestWorld;

// Every height expected below rests on these two sizes: radius 0.5 plus travel 0.3 gives a reach
// of 0.8 at scale 1.
json wheel(const char* name, Vec3 at) {
    return json{{"name", name},
                {"transform", {{"position", {at.x, at.y, at.z}}}},
                {"components",
                 json::array({json{
                     {"type", "WheelCollider"}, {"radius", 0.5}, {"suspension_distance", 0.3}}})}};
}

// A kinematic helicopter at height 10 with its reference wheel at its origin, over a ground
// whose top is at `ground_top`.
std::string sledge_scene(float ground_top, float scale_y, bool meddler = false) {
    json comps = json::array();
    // Goes in ahead of ChopperSledge, so that the sledge has the last word on the brake torque in
    // each frame.
    if (meddler) comps.push_back(json{{"type", "BrakeMeddler"}});
    // Kinematic, so the helicopter stays at 10 and ground_top alone decides how far the ground is
    // from the reference wheel.
    comps.push_back(json{{"type", "Rigidbody"}, {"is_kinematic", true}});
    comps.push_back(json{{"type", "ChopperSledge"},
                         {"col", {{"ref", "Heli/Wheels/Reference"}}},
                         {"sledge", {{"ref", "Heli/Sledge"}}}});
    // The wheels sit at two depths, two under "Wheels" and one directly under the root, so a
    // search of only one level would miss some.
    json heli{
        {"name", "Heli"},
        {"transform", {{"position", {0, 10, 0}}, {"scale", {1, scale_y, 1}}}},
        {"components", comps},
        {"children", json::array({json{{"name", "Wheels"},
                                       {"children", json::array({wheel("Reference", {0, 0, 0}),
                                                                 wheel("Back", {0, 0, -2})})}},
                                  json{{"name", "Sledge"}}, wheel("Front", {0, 0, 2})})}};
    json ground{
        {"name", "Ground"},
        {"transform", {{"position", {0, ground_top - 0.5f, 0}}}},
        {"components", json::array({json{{"type", "BoxCollider"}, {"size", {50, 1, 50}}}})}};
    return json{{"objects", json::array({ground, heli})}}.dump();
}

TEST(ChopperSledge, RestsOneScaledRadiusAboveNearGroundAndHangsAtFullTravelOverFarGround) {
    struct Case {
        float ground_top;
        float scale_y;
        float sledge_y;
        const char* why;
    };
    // With ground in reach, the sledge belongs at ground_top + 0.5 * scale_y, otherwise at 10 -
    // 0.3 * scale_y. At scale 1 the two meet at a ground top of 9.2, where both give 9.7, so 9.21
    // and 9.19 test either side of the edge without a visible jump. At scale 2 the edge is at 8.4.
    const Case cases[] = {
        {9.5f, 1, 10.0f, "0.5 below, within 0.3 + 0.5: on the ground, a radius above it"},
        {9.21f, 1, 9.71f, "just within reach"},
        {9.19f, 1, 9.7f, "just out of reach: hanging 0.3 below the centre"},
        {6, 1, 9.7f, "far below"},
        {9.0f, 2, 10.0f, "scaled by 2: reach 1.6, so 1 below is ground, a radius of 1 above it"},
        {8.5f, 2, 9.5f, "1.5 below is still within reach"},
        {8.0f, 2, 9.4f, "2 below is out of reach: hanging 0.6 below the centre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TestWorld w;
        ASSERT_TRUE(w.load(sledge_scene(c.ground_top, c.scale_y)));
        w.step();
        const Vec3 at = w.object("Heli/Sledge").transform().position();
        EXPECT_NEAR(at.y, c.sledge_y, 1e-3f);
        EXPECT_NEAR(at.x, 0, 1e-4f);
        EXPECT_NEAR(at.z, 0, 1e-4f);
    }
}

TEST(ChopperSledge, EveryWheelItFoundIsBrakedAt100WhateverElseSetsIt) {
    TestWorld w;
    ASSERT_TRUE(w.load(sledge_scene(9.5f, 1, true)));
    // This frame has to come before the late wheel is made: the sledge collects its wheels in it.
    w.step();
    // A wheel added after the first frame is not one of them.
    GameObject& late = w.engine().create_object("Late", &w.object("Heli"));
    WheelCollider& extra = late.add_component<WheelCollider>();
    for (int i = 0; i < 3; ++i) {
        w.step();
        for (const char* path : {"Heli/Wheels/Reference", "Heli/Wheels/Back", "Heli/Front"})
            EXPECT_FLOAT_EQ(w.component<WheelCollider>(path).brake_torque, 100) << path;
        // Also shows that the meddler really ran, so the 100 on the other wheels was written over
        // its 5000.
        EXPECT_FLOAT_EQ(extra.brake_torque, 5000);
    }
    EXPECT_EQ(w.component<ChopperSledge>("Heli").allColliders.size(), 3u);
}

TEST(ChopperSledge, TheHelicopterTemplatesStandOnTheirSledges) {
    for (const char* vehicle : {"PlayerVehicles/Chopper", "PlayerVehicles/Helicopter"}) {
        SCOPED_TRACE(vehicle);
        TestWorld w;
        ASSERT_TRUE(
            w.load(R"({"objects": [{"name": "Ground", "transform": {"position": [0, -0.5, 0]},
            "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]}]})"));
        // Starts 1 m above the slab's top, which is at y = 0, and drops onto its wheels.
        GameObject* heli =
            w.engine().instantiate(w.engine().load_template(vehicle), Vec3{0, 1, 0}, Quat{});
        // Fatal, because the lines after it dereference the pointer.
        ASSERT_TRUE(heli);
        w.step_seconds(3);
        // At rest on the wheels, the skids a wheel radius above the ground's top.
        const ChopperSledge& sledge = *heli->get_component<ChopperSledge>();
        const float radius = sledge.col->radius;
        // With the ground's top at 0, the height of the skids is the wheel radius itself.
        EXPECT_NEAR(heli->transform().find("Sledge")->position().y, radius, 0.01f);
        EXPECT_EQ(sledge.allColliders.size(), 4u);
        // Lower than where it started: it has come down and is not hanging in the air.
        EXPECT_LT(heli->transform().position().y, 1);
        // front() is evaluated only when the expectation fails, which is when the list has an
        // entry.
        EXPECT_TRUE(w.logged_errors().empty()) << w.logged_errors().front();
    }
}

}  // namespace
}  // namespace vw
