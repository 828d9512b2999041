// Layers: ray masks and the collision matrix.
#include <optional>
#include <string>

#include "physics_fixture.hpp"

namespace vw::test {
namespace {

using Layers = PhysicsTest;

constexpr int kVehicle = 8, kTraffic = 9, kRoad = 10;
// Sets the one bit that stands for a layer, so layer 9 gives 1 << 9 = 512. The index has to stay
// within 0 to 31, since a wider shift of a 32-bit unsigned is undefined.
constexpr LayerMask bit(int layer) {
    return LayerMask{1u << layer};
}

TEST_F(Layers, RaysHitOnlyTheLayersInTheirMask) {
    box("Traffic", {0, 0, 5}, {2, 2, 2}).set_layer(kTraffic);
    box("Player", {0, 0, 10}, {2, 2, 2}).set_layer(kVehicle);
    struct Case {
        LayerMask mask;
        std::optional<std::string> hit;
    };
    // Both boxes lie on the ray and within its 20 m, with near faces at z = 4 and z = 9, so only
    // the mask decides between them.
    const Case cases[] = {
        {bit(kTraffic), "Traffic"},
        {bit(kVehicle), "Player"},  // straight through the traffic car
        {LayerMask{bit(kTraffic).value | bit(kVehicle).value}, "Traffic"},
        {bit(kRoad), std::nullopt},
        {LayerMask{}, std::nullopt},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = physics().raycast({0, 0, 0}, {0, 0, 1}, 20, c.mask, hit);
        EXPECT_EQ(any, c.hit.has_value()) << c.mask.value;
        // EXPECT_EQ carries on after a failure, so both sides are tested again before the optional
        // is read.
        if (any && c.hit) {
            EXPECT_EQ(hit.game_object()->name(), *c.hit) << c.mask.value;
        }
    }
}

TEST_F(Layers, TheCollisionMatrixLetsChosenLayersPassThroughEachOther) {
    floor().set_layer(kRoad);
    Rigidbody& ghost = body(box("Ghost", {-5, 1, 0}, {1, 1, 1}));
    Rigidbody& crate = body(box("Crate", {5, 1, 0}, {1, 1, 1}));
    ghost.game_object().set_layer(kVehicle);
    physics().set_layer_collision(kVehicle, kRoad, false);
    EXPECT_FALSE(physics().layer_collision(kRoad, kVehicle));  // both ways
    EXPECT_FALSE(physics().collision_mask(kVehicle).contains(kRoad));
    simulate(1);
    // A second of free fall covers about 4.9 m, which takes the ghost from y = 1 to well below the
    // slab. The crate kept its own layer and rests at half its height.
    EXPECT_LT(ghost.transform().position().y, -2.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

    // Turned back on, pairs are looked at again (the crate was resting all along).
    physics().set_layer_collision(kVehicle, kRoad, true);
    // The ghost is metres under the floor and still falling, so its place and speed are both reset
    // before the second drop.
    ghost.transform().set_position({-5, 1, 0});
    ghost.set_velocity({});
    simulate(1);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace vw::test
