// Near misses with real traffic bodies: kinematic boxes on the traffic layer that pass the
// player's car, which stands at the origin facing +z while its controller reports a speed.
#include <initializer_list>

#include "platform/audio/audio_source.hpp"
#include "run_fixture.hpp"
#include "support/alloc_counter.hpp"

namespace vw::test {
namespace {

constexpr float kLeft = -1.2f, kRight = 1.2f;  // lane beside the car: 0.4 m of air between
constexpr Vec3 kCarSize{0.6f, 1.2f, 4};

struct NearMissWorld : RunWorld {
    explicit NearMissWorld(float speed, GameType mode = GameType::highwayMode) : RunWorld(mode) {
        controller().speed = speed;
        stand(1);
    }
    GameObject& traffic(const std::string& name, float x, float z, float y = 0,
                        Vec3 size = kCarSize) {
        return box(name, {x, y, z}, size, "TrafficCar", "Untagged", false, true);
    }
    // Moves the cars along z past the player, 0.25 m a frame.
    void pass(std::initializer_list<GameObject*> cars, float from = 6, float to = -6) {
        for (float z = from; z >= to; z -= 0.25f) {
            for (GameObject* car : cars) {
                Vec3 p = car->transform().position();
                car->transform().set_position({p.x, p.y, z});
            }
            stand(1);
        }
    }
    static void place(GameObject& car, float x, float y, float z) {
        car.transform().set_position({x, y, z});
    }
};

TEST(NearMiss, OnePassScoresOnceWithALabelAndAWhoosh) {
    NearMissWorld w(60);
    GameObject& car = w.traffic("Hatchback", kLeft, 6);
    w.pass({&car}, 6, 0);
    EXPECT_EQ(w.handler().currentTrafficCarNameLeft, "Hatchback");
    EXPECT_EQ(w.handler().nearMisses, 0);  // beside the car scores nothing yet
    w.pass({&car}, 0, -6);
    PlayerHandler& h = w.handler();
    EXPECT_EQ(h.nearMisses, 1);
    EXPECT_EQ(h.combo, 1);
    EXPECT_EQ(h.totalCoins, 100);
    EXPECT_EQ(h.currentTrafficCarNameLeft, "");
    EXPECT_EQ(w.labels(), std::vector<std::string>{"100"});
    AudioSource& whoosh = w.world().component<AudioSource>("Car/NearMissSound");
    EXPECT_TRUE(whoosh.is_playing());
    EXPECT_EQ(whoosh.clip.path, "audio/near_miss_1");
    EXPECT_GE(whoosh.pitch, 0.85f);
    EXPECT_LE(whoosh.pitch, 1.0f);
}

TEST(NearMiss, OnlyAboveSpeed50) {
    for (float speed : {50.0f, 50.01f}) {
        NearMissWorld w(speed);
        GameObject& car = w.traffic("Van", kRight, 6);
        w.pass({&car});
        EXPECT_EQ(w.handler().nearMisses, speed > 50 ? 1 : 0) << speed;
        EXPECT_EQ(w.handler().currentTrafficCarNameRight, "") << "the side is reset either way";
    }
}

TEST(NearMiss, BothSidesClearingInOneFrameScoreTwice) {
    NearMissWorld w(90);
    GameObject& left = w.traffic("Left", kLeft, 6);
    GameObject& right = w.traffic("Right", kRight, 6);
    w.pass({&left, &right});
    EXPECT_EQ(w.handler().nearMisses, 2);
    EXPECT_EQ(w.handler().totalCoins, 200);
    EXPECT_EQ(w.labels(), (std::vector<std::string>{"100", "100"}));
}

TEST(NearMiss, ACarArrivingAsAnotherLeavesKeepsTheSideOccupied) {
    NearMissWorld w(60);
    GameObject& first = w.traffic("First", kLeft, 0);
    GameObject& second = w.traffic("Second", kLeft, 30);
    w.stand(3);
    // In one frame the first leaves the probes and the second takes its place.
    NearMissWorld::place(first, kLeft, 0, -30);
    NearMissWorld::place(second, kLeft, 0, 0);
    w.stand(1);
    EXPECT_EQ(w.handler().nearMisses, 0);
    EXPECT_EQ(w.handler().currentTrafficCarNameLeft, "Second");
    NearMissWorld::place(second, kLeft, 0, -30);
    w.stand(1);
    EXPECT_EQ(w.handler().nearMisses, 1);
}

TEST(NearMiss, SeenByTheLowProbeThenTheLevelOneIsOnePresence) {
    NearMissWorld w(60);
    // Low and far out: only the probe angled 15° down reaches it.
    GameObject& low = w.traffic("Low", -1.3f, 0, -0.35f, {0.2f, 0.1f, 1});
    w.stand(2);
    EXPECT_EQ(w.handler().currentTrafficCarNameLeft, "Low");
    // Level and close: only the level probe meets it.
    NearMissWorld::place(low, -0.9f, 0, 0);
    w.stand(2);
    EXPECT_EQ(w.handler().currentTrafficCarNameLeft, "Low");
    EXPECT_EQ(w.handler().nearMisses, 0);
    NearMissWorld::place(low, -0.9f, 0, -30);
    w.stand(1);
    EXPECT_EQ(w.handler().nearMisses, 1);
}

TEST(NearMiss, NothingScoresWithoutDriverInputOrOffTheHighway) {
    {
        NearMissWorld w(60);
        GameObject& car = w.traffic("Van", kLeft, 0);
        w.stand(2);
        w.controller().canControl = false;  // the run has ended, or the arena holds the car
        NearMissWorld::place(car, kLeft, 0, -30);
        w.stand(5);
        EXPECT_EQ(w.handler().nearMisses, 0);
    }
    {
        NearMissWorld w(60, GameType::freeRoamMode);
        GameObject& car = w.traffic("Van", kLeft, 6);
        w.pass({&car});
        EXPECT_EQ(w.handler().nearMisses, 0);
        EXPECT_EQ(w.handler().totalCoins, 0);
    }
}

TEST(NearMiss, ARunAtSpeedWithTrafficAlongsideAllocatesNothingPerFrame) {
    NearMissWorld w(60);
    GameObject& left = w.traffic("A long name that does not fit in a short string", kLeft, 0);
    GameObject& right = w.traffic("Van", kRight, 0);
    w.drive(20, 30);  // past the first samples: the display and streak are in steady state
    const float z = w.car().transform().position().z;
    NearMissWorld::place(left, kLeft, 0, z);
    NearMissWorld::place(right, kRight, 0, z);
    w.handler().CheckNearMiss();  // the first sighting may grow the names' storage
    alloc::Counting counting;
    for (int i = 0; i < 50; ++i) {
        w.handler().update();  // the run's own frame: energy, points, streak, probes
        w.handler().CheckNearMiss();
    }
    EXPECT_EQ(counting.allocations(), 0);
    EXPECT_GT(w.handler().overSpeedCoins, 0.0f);
    EXPECT_EQ(w.handler().currentTrafficCarNameLeft,
              "A long name that does not fit in a short string");
}

}  // namespace
}  // namespace vw::test
