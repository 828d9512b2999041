// The road and coin pools: the road segment step, and where pick-ups go and come back.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "highway/coins_pooling.hpp"
#include "highway/road_pooling.hpp"
#include "highway/traffic_pooling.hpp"
#include "platform/physics/box_collider.hpp"
#include "support/alloc_counter.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

constexpr float kStep = 241.4f;

// A two-segment road and a coin pool in three lanes, with a plain object as the player. Cases move
// the player, then run a pool's pass by hand or step the world. An error logged on the way fails
// the case when this is destroyed.
struct PoolsWorld {
    TestWorld world;
    RoadPooling* road = nullptr;
    CoinsPooling* coins = nullptr;

    // The templates are pasted as they are into the JSON array, so an empty string gives a pool
    // with an empty list.
    explicit PoolsWorld(const std::string& coin_templates = R"({"template": "Pickups/Battery"},
                                                               {"template": "Pickups/FiftyCoins"})") {
        const std::string scene = R"({"objects": [
          {"name": "Player", "tag": "Player", "transform": {"position": [0, 0.9, 0]}},
          {"name": "Lanes", "children": [
             {"name": "L0", "transform": {"position": [-2.2, 0, 0]}},
             {"name": "L1", "transform": {"position": [0, 0, 0]}},
             {"name": "L2", "transform": {"position": [2.2, 0, 0]}}]},
          {"name": "Road", "children": [
             {"name": "S0", "transform": {"position": [0, 0, 0]}},
             {"name": "S1", "transform": {"position": [0, 0, 120.7]}}]},
          {"name": "Road Pool", "components": [{"type": "RoadPooling", "distance": 130,
             "road": [{"ref": "Road/S0"}, {"ref": "Road/S1"}]}]},
          {"name": "Coins", "transform": {"position": [0, 0.9, 0]}, "components": [
             {"type": "CoinsPooling", "distance": 5100, "coins": [)" +
                                  coin_templates + R"(],
              "trafficCarsSpawnLines": [{"ref": "Lanes/L0"}, {"ref": "Lanes/L1"},
                                        {"ref": "Lanes/L2"}]}]}]})";
        if (!world.load(scene)) {
            ADD_FAILURE() << world.errors().front();
            return;
        }
        road = &world.component<RoadPooling>("Road Pool");
        coins = &world.component<CoinsPooling>("Coins");
        GameObject* player = &world.object("Player");
        // This scene has no spawner to hand the player to the pools, so it is done here, before
        // the coin pool is initialised.
        road->player = Ref<GameObject>(player);
        coins->player = Ref<GameObject>(player);
        coins->Initializing();
    }
    ~PoolsWorld() {
        for (const std::string& e : world.logged_errors()) ADD_FAILURE() << e;
    }
    void player_at(float z) { world.object("Player").transform().set_position({0, 0.9f, z}); }
    float segment_z(const char* name) {
        return world.object(std::string("Road/") + name).transform().position().z;
    }
    // Uses at(), so an index beyond the pool throws instead of reading past the end.
    GameObject& pickup(std::size_t i) { return *coins->pooledObjects.at(i); }
};

// The distance is measured from each segment's own origin and the limit is strict. At 130.01 the
// player is past the limit for S0, but only 9.31 beyond S1 at 120.7, so S1 stays in all the cases.
TEST(RoadPool, ASegmentMovesOneRoadLengthOnlyOnceThePlayerIsMoreThanDistancePast) {
    struct Case {
        float player_z;
        float s0_after;
    };
    const Case cases[] = {
        {130, 0},          // exactly `distance` past the origin: stays
        {130.01f, kStep},  // just beyond: one road length on
        {-50, 0},          // behind the segment
    };
    for (const Case& c : cases) {
        // A new world for each case, because a moved segment would spoil the start of the next.
        PoolsWorld w;
        w.player_at(c.player_z);
        w.road->AnimateObjects();
        EXPECT_FLOAT_EQ(w.segment_z("S0"), c.s0_after) << c.player_z;
        EXPECT_FLOAT_EQ(w.segment_z("S1"), 120.7f) << c.player_z;
    }
}

// A pass moves a segment by one road length at most, however far behind it is. S0 goes 241.4,
// 482.8, 724.2, 965.6 in four frames; the remaining three of the seven show that it then rests.
TEST(RoadPool, APlayerFarAheadIsCaughtUpOneStepPerFrame) {
    PoolsWorld w;
    w.player_at(1000);
    w.world.step(1);
    EXPECT_FLOAT_EQ(w.segment_z("S0"), kStep);
    w.world.step(1);
    EXPECT_FLOAT_EQ(w.segment_z("S0"), 2 * kStep);
    w.world.step(5);
    // 4 × 241.4 = 965.6 is within 130 of the player; it stops there.
    EXPECT_FLOAT_EQ(w.segment_z("S0"), 4 * kStep);
    // S1 needs four moves as well: after three it is at 844.9, still 155.1 behind the player, and
    // the fourth takes it ahead to 1086.3.
    EXPECT_FLOAT_EQ(w.segment_z("S1"), 120.7f + 4 * kStep);
}

// The player is at z 0, so the positions are also the distances ahead. The lanes lie at height 0,
// so a y of 0.9 cannot have come from them. The exact comparison of x holds because a lane's x is
// taken over unchanged.
TEST(CoinPool, PickUpsStartInALaneAhead100To4999AtThePoolsHeight) {
    PoolsWorld w;
    ASSERT_EQ(w.coins->pooledObjects.size(), 2u);
    EXPECT_EQ(w.pickup(0).tag(), "Battery");
    EXPECT_EQ(w.pickup(1).tag(), "FiftyCoins");
    for (std::size_t i = 0; i < 2; ++i) {
        const Vec3 p = w.pickup(i).transform().position();
        EXPECT_EQ(w.pickup(i).transform().parent(), &w.world.object("Coins").transform());
        EXPECT_TRUE(p.x == -2.2f || p.x == 0 || p.x == 2.2f) << p.x;
        EXPECT_FLOAT_EQ(p.y, 0.9f);
        EXPECT_GE(p.z, 100);
        EXPECT_LE(p.z, 4999);
    }
}

// With the player at 500, a pick-up at 480 is left alone and one at 479.99 is placed anew. Being
// collected does not change when it is due, only whether it has to be made active again.
TEST(CoinPool, APickUpTwentyBehindStaysJustOverIsPlacedAheadAndCollectedOnesComeBack) {
    struct Case {
        float behind;
        bool collected;
        bool replaced;
    };
    const Case cases[] = {
        {20, false, false},
        {20.01f, false, true},
        {20, true, false},     // a collected one waits where it was taken...
        {20.01f, true, true},  // ...and comes back active when it is due
    };
    for (const Case& c : cases) {
        PoolsWorld w;
        GameObject& p = w.pickup(0);
        w.player_at(500);
        p.transform().set_position({0, 0.9f, 500 - c.behind});
        if (c.collected) p.set_active(false);
        w.coins->AnimateObjects();
        const float z = p.transform().position().z;
        // A new place is between 600 and 5499, far from the old one, so any change of z means the
        // pick-up was replaced.
        EXPECT_EQ(z != 500 - c.behind, c.replaced) << c.behind;
        // Inactive in one case only: collected and not yet due.
        EXPECT_EQ(p.active_self(), !c.collected || c.replaced) << c.behind;
        if (c.replaced) {
            EXPECT_GE(z - 500, 100);
            EXPECT_LE(z - 500, 4999);
        }
    }
}

// The fixture has already initialised the empty pool; two frames then run its regular pass. The
// check is that nothing crashes and no error is logged.
TEST(CoinPool, WithNoTemplatesThePoolDoesNothing) {
    PoolsWorld w("");
    EXPECT_TRUE(w.coins->pooledObjects.empty());
    w.player_at(300);
    w.world.step(2);
}

// From 10000 the segments are still far behind after three jumps, so each pass moves both. The
// pick-ups start at 4999 at most, so the first pass places them all anew, and the later ones find
// them ahead.
TEST(Pools, TheirFramePassesAllocateNothing) {
    PoolsWorld w;
    w.player_at(10000);  // every segment and pick-up is due
    // Counting starts here, after the scene is built, since loading allocates.
    alloc::Counting counting;
    for (int i = 0; i < 3; ++i) {
        w.road->AnimateObjects();
        w.coins->AnimateObjects();
    }
    EXPECT_EQ(counting.allocations(), 0);
}

TEST(HighwayMaps, TheSpawnerHandsEveryMapsPoolsThePlayerAndTheyStayPutUntilPassed) {
    for (const char* map :
         {"Town_Highway", "Village_Highway", "Desert_Highway", "Jungle_Highway"}) {
        SCOPED_TRACE(map);
        TestWorld w;
        ASSERT_TRUE(w.load_scene(map));
        // Gives the spawner time to create the car and hand it to the pools before anything is
        // read.
        w.step_seconds(2);
        GameObject* player = w.engine().find_with_tag("Player");
        ASSERT_TRUE(player);
        auto* traffic = TrafficPooling::Instance(w.engine());
        auto* coins = CoinsPooling::Instance(w.engine());
        auto* road = RoadPooling::Instance(w.engine());
        ASSERT_TRUE(traffic && coins && road);
        EXPECT_EQ(traffic->player.get(), player);
        EXPECT_EQ(coins->player.get(), player);
        EXPECT_EQ(road->player.get(), player);
        EXPECT_GE(traffic->pooledObjects.size(), 12u);
        EXPECT_FALSE(coins->pooledObjects.empty());
        // The segments lie end to end, evenly, over exactly one road length.
        std::vector<float> zs;
        for (const Ref<GameObject>& segment : road->road)
            zs.push_back(segment->transform().position().z);
        // Segments may have changed places along the road, so list order is not road order.
        std::sort(zs.begin(), zs.end());
        // For example, four segments must lie 60.35 apart. Even steps of this size leave the last
        // one ending where the first will land after its jump.
        const float piece = kStep / static_cast<float>(zs.size());
        for (std::size_t i = 1; i < zs.size(); ++i) EXPECT_NEAR(zs[i] - zs[i - 1], piece, 1e-3f);
        // Traffic drives on the road's colliders: they reach under the farthest placement even
        // when the road is at its shortest, just before the last segment is moved.
        float road_end = 0;
        for (const Ref<GameObject>& segment : road->road) {
            const auto* c = segment->get_component<BoxCollider>();
            ASSERT_TRUE(c);
            road_end =
                std::max(road_end, segment->transform().position().z + c->center.z + c->size.z / 2);
        }
        // The rearmost segment moves only when the player is more than `distance` past it, so this
        // is the last position before the road grows again. With that segment at 0 and a distance
        // of 130, it is 130.
        const float player_at_shortest = zs.front() + road->distance;
        EXPECT_GE(road_end - player_at_shortest, TrafficPooling::kRecycleMax + 10.0f);
        // With the map's radii nothing ahead is moved again while the player drives up to it.
        const Vec3 first = coins->pooledObjects.front()->transform().position();
        // A pick-up that counted as due would be placed anew in this frame, so an unchanged z
        // shows that the pool left it alone.
        w.step(1);
        EXPECT_EQ(coins->pooledObjects.front()->transform().position().z, first.z);
        for (const std::string& e : w.logged_errors()) ADD_FAILURE() << e;
    }
}

}  // namespace
}  // namespace vw::test
