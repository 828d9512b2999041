/*
 * Builds a scene of a ground slab and one helicopter as JSON, loads it into a TestWorld and hands
 * tests the parts they drive and read. The patches are merged over the defaults before the scene
 * is loaded, so the values they set are there when the components are created. A test constructs
 * the world, calls boot() if it needs the engine running, then sets input and steps. The accessors
 * look "Player" up again on each call and cache nothing.
 */
#pragma once
// A small helicopter in a headless world, written as scene data the way its template is: a
// box body of `mass` kg with a ChopperController, the four rotor objects, a centre-of-mass
// marker and the engine clips, over a wide ground. Each test patches the controller and the
// body with JSON.
//
//   ChopperWorld h({{"engineBootTime", 0}}, {{"use_gravity", false}});
//   h.input().set_axis("Vertical", 1);
//   h.world.step();
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "modes/chopper_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "support/test_world.hpp"

namespace vw::test {

inline nlohmann::json chopper_object(const nlohmann::json& controller_patch,
                                     const nlohmann::json& body_patch, Vec3 at) {
    using nlohmann::json;
    // With both drags at 0, a change of velocity comes from forces alone. Gravity is left as it is
    // unless a test patches use_gravity.
    json body{{"type", "Rigidbody"}, {"mass", 10}, {"drag", 0}, {"angular_drag", 0}};
    body.update(body_patch);
    json controller{{"type", "ChopperController"},
                    {"COM", {{"ref", "Player/COM"}}},
                    {"MainPropeller", {{"ref", "Player/Main"}}},
                    {"MainPropellerSpinning", {{"ref", "Player/Main Blur"}}},
                    {"TailPropeller", {{"ref", "Player/Tail"}}},
                    {"TailPropellerSpinning", {{"ref", "Player/Tail Blur"}}},
                    {"EngineStartSound", {{"asset", "audio/heli_start"}}},
                    {"EngineIdleSound", {{"asset", "audio/heli_idle"}}},
                    {"EngineHardSound", {{"asset", "audio/heli_load"}}},
                    {"EngineHardGSound", {{"asset", "audio/heli_tilt"}}},
                    {"EngineCrashSound", {{"asset", "audio/heli_crash"}}},
                    {"altitudeIndicator", {{"asset", "resources/Heli/altitude_bar"}}},
                    {"arrowIndicator", {{"asset", "resources/Heli/climb_arrow"}}},
                    {"altitudeScale", {{"asset", "resources/Heli/altitude_scale"}}}};
    // update() replaces whole keys and does not merge nested objects: a patched reference or asset
    // takes the place of the default one entirely.
    controller.update(controller_patch);
    auto child = [](const char* name, bool active) {
        return json{{"name", name}, {"active", active}};
    };
    // The references above are paths that start at this name, so renaming the root breaks them.
    // The box is 1.6 by 1.4 by 4 and centred 0.7 up, which puts its underside at the root's
    // origin: the root's y is the body's clearance over the ground.
    return json{
        {"name", "Player"},
        {"tag", "Player"},
        {"transform", {{"position", {at.x, at.y, at.z}}}},
        {"components", json::array({body, controller})},
        {"children",
         json::array({json{{"name", "Body"},
                           {"transform", {{"position", {0, 0.7, 0}}}},
                           {"components",
                            json::array({json{{"type", "BoxCollider"}, {"size", {1.6, 1.4, 4}}}})}},
                      json{{"name", "COM"}, {"transform", {{"position", {0, 0.5, 0}}}}},
                      child("Main", true), child("Main Blur", false), child("Tail", true),
                      child("Tail Blur", false)})}};
}

class ChopperWorld {
  public:
    TestWorld world;

    explicit ChopperWorld(const nlohmann::json& controller_patch = nlohmann::json::object(),
                          const nlohmann::json& body_patch = nlohmann::json::object(),
                          Vec3 at = {0, 20, 0},
                          const nlohmann::json& extra = nlohmann::json::array()) {
        using nlohmann::json;
        // The slab is 1 thick and centred at -0.5, so its top is at y = 0 and the default start is
        // 20 m above it.
        json objects = json::array(
            {json{{"name", "Ground"},
                  {"transform", {{"position", {0, -0.5, 0}}}},
                  {"components",
                   json::array({json{{"type", "BoxCollider"}, {"size", {400, 1, 400}}}})}},
             chopper_object(controller_patch, body_patch, at)});
        for (const json& e : extra) objects.push_back(e);
        EXPECT_TRUE(world.load(json{{"objects", objects}}.dump()))
            << (world.errors().empty() ? "" : world.errors().front());
    }

    ChopperController& heli() { return world.component<ChopperController>("Player"); }
    Rigidbody& body() { return world.component<Rigidbody>("Player"); }
    Input& input() { return world.input(); }
    // A child of the helicopter, shown or hidden.
    GameObject& part(const char* name) {
        Transform* t = world.object("Player").transform().find(name);
        if (!t) ADD_FAILURE() << "no Player/" << name;
        return t->game_object();
    }
    // Looks at direct children only, and skips one that is destroyed but still listed.
    bool has_child(const char* name) {
        for (Transform* c : world.object("Player").transform().children())
            if (c->game_object().name() == name && !c->game_object().destroyed()) return true;
        return false;
    }
    int children_named(const char* name) {
        int n = 0;
        for (Transform* c : world.object("Player").transform().children())
            n += c->game_object().name() == name && !c->game_object().destroyed();
        return n;
    }
    // Past the start-up, with the engine running.
    void boot() {
        // Two steps of 0.02 s beyond the boot time, so time passes even when engineBootTime is 0.
        world.step_seconds(heli().engineBootTime + 0.04);
        // A fatal assertion in a helper returns from the helper only; the calling test carries on
        // after the failure.
        ASSERT_TRUE(heli().engineRunning);
    }
};

}  // namespace vw::test
