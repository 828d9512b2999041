// Traffic of a shipped highway map keeps to its lanes: a vehicle beside another in the next
// lane never counts as overlapping it (the pair would jump ahead and vanish from beside the
// player), while two in one lane still part, each jumping once. Vehicles put in a new place fade
// in, and the autopilot's run through traffic sees no vehicle jump for its neighbour.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "highway/traffic_pooling.hpp"
#include "modes/autopilot.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/model_renderer.hpp"
#include "state/profile_keys.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

constexpr float kLanes[] = {-2.2f, 0.0f, 2.2f};

struct Highway {
    TestWorld w;
    TrafficPooling* pool = nullptr;
    GameObject* player = nullptr;
    std::map<std::string, std::vector<GameObject*>> kinds;  // pooled vehicles by template

    Highway() {
        w.prefs().set_string(profile::SceneIndex, "Town_Highway");
        EXPECT_TRUE(w.load_scene("Town_Highway"));
        w.step(3);
        pool = TrafficPooling::Instance(w.engine());
        player = w.engine().find_with_tag("Player");
        if (!pool) return;
        for (const Ref<GameObject>& car : pool->pooledObjects)
            if (car) kinds[car->name()].push_back(car.get());
    }

    static void put(GameObject& car, float x, float z) {
        Transform& t = car.transform();
        t.set_position_and_rotation({x, t.position().y, z}, Quat::identity());
        car.get_component<Rigidbody>()->set_velocity({0, 0, 12});
    }

    // Every vehicle out of the way, spread over the lanes far ahead.
    void spread(float from_z) {
        int i = 0;
        for (const Ref<GameObject>& car : pool->pooledObjects) {
            put(*car, kLanes[i % 3], from_z + 13.0f * float(i));
            ++i;
        }
    }
};

TEST(TrafficLanes, VehiclesSideBySideInTwoLanesNeverTakeEachOtherForOverlapping) {
    Highway h;
    ASSERT_TRUE(h.pool && h.player);
    ASSERT_EQ(h.kinds.size(), 5u) << "hatchback, sedan, van, truck and bus";
    for (auto& [a, as] : h.kinds)
        for (auto& [b, bs] : h.kinds) {
            if (a == b && as.size() < 2) continue;
            SCOPED_TRACE(a + " beside " + b);
            GameObject& left = *as[0];
            GameObject& right = a == b ? *bs[1] : *bs[0];
            const float z = h.player->transform().position().z + 150;
            h.spread(z + 60);
            for (int lane : {0, 1}) {
                Highway::put(left, kLanes[lane], z);
                Highway::put(right, kLanes[lane + 1], z);
                h.w.step(3);
                EXPECT_NEAR(left.transform().position().z, z, 3);
                EXPECT_NEAR(right.transform().position().z, z, 3);
            }
        }
    EXPECT_EQ(h.pool->neighbourRePlacements, 0);
}

TEST(TrafficLanes, TwoVehiclesInOneLaneStillPart) {
    Highway h;
    ASSERT_TRUE(h.pool && h.player);
    const float z = h.player->transform().position().z + 150;
    h.spread(z + 60);
    GameObject& bus = *h.kinds["Bus"][0];
    GameObject& hatch = *h.kinds["Hatchback"][0];
    Highway::put(bus, 0, z);
    Highway::put(hatch, 0, z + 2);
    h.w.step(2);
    EXPECT_GT(h.pool->overlapRePlacements, 0);
    EXPECT_EQ(h.pool->neighbourRePlacements, 0);
    const float gap = std::abs(bus.transform().position().z - hatch.transform().position().z);
    EXPECT_GE(gap, 40.0f) << "one of them moved on ahead";
    // Once each, however many of the pair's trigger and body reports came in that step.
    for (GameObject* car : {&bus, &hatch})
        EXPECT_LE(car->transform().position().z - z, 2 + 499 + 5.0f);
}

TEST(TrafficLanes, AVehiclePutAheadFadesIn) {
    Highway h;
    ASSERT_TRUE(h.pool && h.player);
    h.spread(h.player->transform().position().z + 100);
    GameObject& car = *h.kinds["Sedan"][0];
    ModelRenderer* model = car.get_component<ModelRenderer>();
    ASSERT_NE(model, nullptr) << "traffic draws its model";
    h.w.step(60);
    EXPECT_FLOAT_EQ(model->alpha, 1);
    // Fallen behind: the pool puts it back ahead of the player, where it shows bit by bit.
    Highway::put(car, 0, h.player->transform().position().z - 30);
    h.w.step(2);
    EXPECT_GT(car.transform().position().z, h.player->transform().position().z + 60);
    EXPECT_LT(model->alpha, 0.2f);
    h.w.step_seconds(h.pool->fadeSeconds / 2);
    EXPECT_GT(model->alpha, 0.3f);
    EXPECT_LT(model->alpha, 0.8f);
    h.w.step_seconds(h.pool->fadeSeconds);
    EXPECT_FLOAT_EQ(model->alpha, 1) << "fully shown again, drawn as a solid";
}

TEST(TrafficLanes, AMinuteOfAutopilotSeesNoVehicleJumpForItsNeighbour) {
    // The ten-minute count is a soak figure (voltway --autopilot --seconds 600 --dump).
    Highway h;
    ASSERT_TRUE(h.pool);
    Autopilot& pilot = Autopilot::engage(h.w.engine());
    h.w.step_seconds(60);
    EXPECT_EQ(pilot.trafficNeighbourJumps, 0);
    EXPECT_EQ(h.w.engine().log().error_count(), 0);
}

}  // namespace
}  // namespace vw::test
