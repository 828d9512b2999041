/*
 * Turns a test's JSON patch into a running scene. The patch goes through car_controller into
 * car_scene, which adds the body, wheels and ground and returns the whole scene as text.
 * CarTest::load_car hands that text to its TestWorld and steps it, and only then do the accessors
 * have a car to find. The parts are tied together by object paths such as "Player/FL", so a rename
 * has to be made in the wheel objects, the visuals, the controller's references and the CarTest
 * lookups alike.
 */
#pragma once
// A small rear-driven test car on a long flat road, written as scene data the way a vehicle
// template is: a 1200 kg box body, four wheel colliders, a drawn wheel per collider and a
// CarController. Each test tunes the controller with a JSON patch.
//
//   CarTest: load_car({{"highwayMode", true}}); drive(5); EXPECT_NEAR(car().speed, 20, 2);
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "support/test_world.hpp"
#include "vehicles/car_controller.hpp"

namespace vw::test {

// Positions are local to the Player. With the default start height of 0.45 the wheel object sits
// at 0.1 + 0.45 = 0.55 above the road, within the 0.35 radius plus 0.3 suspension travel, so the
// car starts within reach of the ground.
inline nlohmann::json wheel_object(const char* name, float x, float z) {
    using nlohmann::json;
    return json{
        {"name", name},
        {"transform", {{"position", {x, 0.1, z}}}},
        {"components",
         json::array({json{{"type", "WheelCollider"},
                           {"radius", 0.35},
                           {"suspension_distance", 0.3},
                           {"suspension_spring",
                            {{"spring", 50000}, {"damper", 5000}, {"target_position", 0.5}}}}})}};
}

// The cylinder is 0.7 across, twice the collider's 0.35 radius, so change the two together. The
// wheel argument is a full scene path, not a bare name.
inline nlohmann::json wheel_visual(const char* name, const char* wheel, float x, float z) {
    using nlohmann::json;
    return json{
        {"name", name},
        {"transform", {{"position", {x, 0.1, z}}}},
        {"components",
         json::array(
             {json{{"type", "WheelVisual"}, {"wheel", {{"ref", wheel}}}},
              json{{"type", "MeshRenderer"}, {"shape", "cylinder"}, {"size", {0.7, 0.25, 0.7}}}})}};
}

// Six gears, flat torque curves, gears beginning every 30 speed units.
inline nlohmann::json car_controller(const nlohmann::json& patch) {
    using nlohmann::json;
    json curves = json::array();
    for (int i = 0; i < 6; ++i)
        curves.push_back(json::array({json::array({0, 1}), json::array({300, 1})}));
    json c{{"type", "CarController"},
           {"FrontLeftWheelCollider", {{"ref", "Player/FL"}}},
           {"FrontRightWheelCollider", {{"ref", "Player/FR"}}},
           {"RearLeftWheelCollider", {{"ref", "Player/RL"}}},
           {"RearRightWheelCollider", {{"ref", "Player/RR"}}},
           {"_wheelTypeChoise", "RWD"},
           {"engineTorqueCurve", curves},
           {"gearSpeed", {0, 30, 60, 90, 120, 150}},
           {"HornClip", {{"asset", "audio/horn"}}},
           {"engineClip", {{"asset", "audio/engine_loop"}}},
           {"skidClip", {{"asset", "audio/skid_loop"}}}};
    // Replaces whole top-level keys rather than merging into them: a patch with a two-entry
    // gearSpeed leaves two gear starts, not six. The patch must be a JSON object, since update
    // throws on null.
    c.update(patch);
    return c;
}

// extra: further scene objects (a spawner, obstacles).
inline std::string car_scene(const nlohmann::json& patch, Vec3 at = {0, 0.45f, 0},
                             const nlohmann::json& extra = nlohmann::json::array()) {
    using nlohmann::json;
    // The box spans 0 to 0.6 in the Player's own height, so at the default start its underside is
    // 0.45 above the road.
    json player{{"name", "Player"},
                {"tag", "Player"},
                {"transform", {{"position", {at.x, at.y, at.z}}}},
                {"components", json::array({json{{"type", "Rigidbody"},
                                                 {"mass", 1200},
                                                 {"automatic_center_of_mass", false},
                                                 {"center_of_mass", {0, 0.1, 0}}},
                                            car_controller(patch)})},
                {"children",
                 json::array({json{{"name", "Body"},
                                   {"transform", {{"position", {0, 0.3, 0}}}},
                                   {"components", json::array({json{{"type", "BoxCollider"},
                                                                    {"size", {1.8, 0.6, 4.0}}}})}},
                              wheel_object("FL", -0.8f, 1.3f), wheel_object("FR", 0.8f, 1.3f),
                              wheel_object("RL", -0.8f, -1.3f), wheel_object("RR", 0.8f, -1.3f),
                              wheel_visual("FL Visual", "Player/FL", -0.8f, 1.3f),
                              wheel_visual("FR Visual", "Player/FR", 0.8f, 1.3f),
                              wheel_visual("RL Visual", "Player/RL", -0.8f, -1.3f),
                              wheel_visual("RR Visual", "Player/RR", 0.8f, -1.3f)})}};
    // The ground's top face is at y = 0 (-0.5 plus half of 1), and it runs from z = -100 to 1900
    // and 200 to either side. A start position outside that has no road under it.
    json objects =
        json::array({json{{"name", "Ground"},
                          {"transform", {{"position", {0, -0.5, 900}}}},
                          {"components",
                           json::array({json{{"type", "BoxCollider"}, {"size", {400, 1, 2000}}}})}},
                     player});
    // Pass an array even for one object: looping over a lone JSON object would append its member
    // values instead.
    for (const json& e : extra) objects.push_back(e);
    return json{{"objects", objects}}.dump();
}

// A spawner that declares the scene's game type, on an inactive object so it spawns nothing.
inline nlohmann::json spawner(const char* game_type) {
    using nlohmann::json;
    return json{{"name", "Spawner"},
                {"active", false},
                {"components",
                 json::array({json{{"type", "SceneVehicleSpawner"}, {"_gameType", game_type}}})}};
}

// GoogleTest builds a new fixture for each test, so no world or car carries over.
class CarTest : public ::testing::Test {
  protected:
    TestWorld world;

    // A failed ASSERT_TRUE returns from load_car only, and the calling test carries on unless it
    // checks HasFatalFailure.
    void load_car(const nlohmann::json& patch = nlohmann::json::object(), Vec3 at = {0, 0.45f, 0},
                  const nlohmann::json& extra = nlohmann::json::array()) {
        ASSERT_TRUE(world.load(car_scene(patch, at, extra)))
            << (world.errors().empty() ? "" : world.errors().front());
        world.step(2);  // start-up
    }
    CarController& car() { return world.component<CarController>("Player"); }
    Rigidbody& body() { return world.component<Rigidbody>("Player"); }
    // Null when the child is missing or has no WheelCollider: "FL" gives the collider, "FL Visual"
    // gives null.
    WheelCollider* wheel(const char* name) {
        GameObject* o = world.find(std::string("Player/") + name);
        return o ? o->get_component<WheelCollider>() : nullptr;
    }
    Vec3 position() { return body().transform().position(); }
    Input& input() { return world.input(); }
    void send(const char* message) { world.engine().send_message(world.object("Player"), message); }
    void run(double seconds) { world.step_seconds(seconds); }
};

}  // namespace vw::test
