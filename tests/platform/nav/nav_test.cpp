// The navigation mesh built from scene colliders, its path queries, and agents that follow
// their objects and report the velocity towards their destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/nav/nav_agent.hpp"
#include "platform/nav/nav_bake.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_system.hpp"
#include "support/temp_dir.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

// A 40 m floor with a wall across its middle that leaves a way round at the +x end, and a
// trigger that must not count as floor.
const char* kFloorWithWall = R"({"objects": [
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Wall", "transform": {"position": [-4, 1, 0]},
   "components": [{"type": "BoxCollider", "size": [32, 2, 1]}]},
  {"name": "Zone", "transform": {"position": [0, 10, 0]},
   "components": [{"type": "BoxCollider", "is_trigger": true, "size": [40, 1, 40]}]},
  {"name": "Navigation", "components": [{"type": "NavMeshSurface", "agent_radius": 0.6}]},
  {"name": "Walker", "transform": {"position": [-10, 0.5, -10]},
   "components": [{"type": "NavMeshAgent", "radius": 1, "speed": 1, "height": 1}]}
]})";

float path_length(Vec3 from, const std::vector<Vec3>& corners) {
    float total = 0;
    for (const Vec3& c : corners) {
        total += distance(from, c);
        from = c;
    }
    return total;
}

class Nav : public ::testing::Test {
  protected:
    TestWorld world;
    void SetUp() override {
        ASSERT_TRUE(world.load(kFloorWithWall));
        world.step();  // the surface builds on its first frame
    }
    const NavMesh& mesh() { return world.host().nav().mesh(); }
    NavMeshAgent& walker() { return world.component<NavMeshAgent>("Walker"); }
};

TEST_F(Nav, PathsGoRoundTheWallAndOffMeshPointsHaveNone) {
    ASSERT_FALSE(mesh().empty());
    EXPECT_GT(mesh().polygon_count(), 0);
    std::vector<Vec3> corners;
    const Vec3 from{-10, 0, -10}, to{-10, 0, 10};
    ASSERT_TRUE(mesh().find_path(from, to, corners));
    // Straight through is 20 m; round the wall's end at x = 12 is far longer.
    EXPECT_GT(path_length(from, corners), 40);
    EXPECT_NEAR(corners.back().x, to.x, 0.3f);
    EXPECT_NEAR(corners.back().z, to.z, 0.3f);

    Vec3 out;
    EXPECT_TRUE(mesh().nearest_point({5, 0.3f, 5}, {1, 2, 1}, out));
    EXPECT_NEAR(out.y, 0, 0.3f);                                                 // on the floor
    EXPECT_FALSE(mesh().nearest_point({0, 0, 80}, {2, 2, 2}, out));              // beyond the floor
    EXPECT_FALSE(mesh().nearest_point({-4, 2.2f, 0}, {0.2f, 0.3f, 0.2f}, out));  // wall top
}

TEST_F(Nav, AgentsWantToGoRoundTowardsTheirDestination) {
    NavMeshAgent& a = walker();
    world.step();
    EXPECT_TRUE(a.on_nav_mesh());
    EXPECT_EQ(a.desired_velocity().length(), 0);  // no destination yet

    a.set_destination({-10, 0, 10});
    world.step(10);
    const Vec3 v = a.desired_velocity();
    EXPECT_NEAR(v.length(), 1, 0.05f);  // the agent's speed
    // The way round starts towards +x, along the wall, not straight at the destination.
    EXPECT_GT(v.x, 0.8f);

    // The agent stays with its object: moved beside the goal, it wants to go straight there.
    a.game_object().transform().set_position({-10, 0.5f, 7});
    world.step(10);
    EXPECT_GT(a.desired_velocity().z, 0.5f);

    // Off the mesh it reports nothing, and picks up again once back on.
    a.game_object().transform().set_position({0, 0, 90});
    world.step();
    EXPECT_FALSE(a.on_nav_mesh());
    EXPECT_EQ(a.desired_velocity().length(), 0);
    a.game_object().transform().set_position({-10, 0.5f, 5});
    world.step(5);
    EXPECT_TRUE(a.on_nav_mesh());
    EXPECT_GT(a.desired_velocity().z, 0.5f);
}

// Two agents walking at each other along one line, each moved by its own desired velocity.
// Returns how far each strayed sideways.
std::pair<float, float> head_on(int priority_a, int priority_b) {
    TestWorld w;
    const std::string agent = R"({"type": "NavMeshAgent", "radius": 0.6, "speed": 2,
                                  "avoidance_priority": )";
    EXPECT_TRUE(w.load(R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]},
      {"name": "A", "transform": {"position": [-8, 0, 0]}, "components": [)" +
                       agent + std::to_string(priority_a) + R"(}]},
      {"name": "B", "transform": {"position": [8, 0, 0]}, "components": [)" +
                       agent + std::to_string(priority_b) + R"(}]}]})"));
    w.step();
    NavMeshAgent& a = w.component<NavMeshAgent>("A");
    NavMeshAgent& b = w.component<NavMeshAgent>("B");
    a.set_destination({12, 0, 0});
    b.set_destination({-12, 0, 0});
    float stray_a = 0, stray_b = 0;
    for (int i = 0; i < 600; ++i) {
        w.step();
        for (NavMeshAgent* n : {&a, &b})
            n->transform().set_position(n->transform().position() + n->desired_velocity() * 0.02f);
        stray_a = std::max(stray_a, std::abs(a.transform().position().z));
        stray_b = std::max(stray_b, std::abs(b.transform().position().z));
    }
    EXPECT_GT(a.transform().position().x, 8);  // both got past
    EXPECT_LT(b.transform().position().x, -8);
    return {stray_a, stray_b};
}

TEST(NavAvoidance, TheLessImportantAgentGivesWay) {
    const auto [important, other] = head_on(10, 99);
    EXPECT_LT(important, 0.05f);
    EXPECT_GT(other, 0.5f);
    const auto [first, second] = head_on(50, 50);  // equals both give way
    EXPECT_GT(first, 0.2f);
    EXPECT_GT(second, 0.2f);
}

TEST(NavBuild, EmptyOrSteepGeometryBuildsNothingAndSaysWhy) {
    NavMesh mesh;
    std::string error;
    EXPECT_FALSE(mesh.build({}, {}, error));
    EXPECT_EQ(error, "no walkable geometry");
    NavGeometry wall;  // a vertical quad: nothing to stand on
    wall.add_triangle({0, 0, 0}, {0, 5, 0}, {5, 5, 0});
    wall.add_triangle({0, 0, 0}, {5, 5, 0}, {5, 0, 0});
    EXPECT_FALSE(mesh.build(wall, {}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(mesh.empty());
}

TEST_F(Nav, ABakedMeshComesBackOnlyForTheSameGeometryAndIntact) {
    const TempDir tmp("vw-nav");
    const std::string path = tmp.file("bake.navmesh");
    const std::uint64_t print = 0x1234;
    std::string error;
    ASSERT_TRUE(write_baked_mesh(path, print, mesh(), error)) << error;
    NavMesh back;
    ASSERT_TRUE(read_baked_mesh(path, print, back, error)) << error;
    EXPECT_EQ(back.polygon_count(), mesh().polygon_count());
    std::vector<Vec3> a, b;
    ASSERT_TRUE(mesh().find_path({-10, 0, -10}, {-10, 0, 10}, a));
    ASSERT_TRUE(back.find_path({-10, 0, -10}, {-10, 0, 10}, b));
    EXPECT_EQ(a.size(), b.size());

    EXPECT_FALSE(read_baked_mesh(path, print + 1, back, error));
    EXPECT_NE(error.find("other geometry"), std::string::npos);
    {  // one byte of the mesh changed
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        f.put('\x5a');
    }
    EXPECT_FALSE(read_baked_mesh(path, print, back, error));
    EXPECT_NE(error.find("damaged"), std::string::npos);
    EXPECT_FALSE(read_baked_mesh(path + ".missing", print, back, error));

    // The fingerprint follows the geometry and the settings.
    NavGeometry g;
    g.add_triangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    const std::uint64_t base = nav_fingerprint(g, {});
    NavBuildSettings wider;
    wider.agent_radius = 1;
    EXPECT_NE(nav_fingerprint(g, wider), base);
    g.vertices[1].z = 1.01f;
    EXPECT_NE(nav_fingerprint(g, {}), base);
    g.vertices[1].z = 1.0000001f;  // float noise below a millimetre is the same geometry
    EXPECT_EQ(nav_fingerprint(g, {}), base);
}

}  // namespace
}  // namespace vw::test
