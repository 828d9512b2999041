/*
 * Builds the small arena that tests share: a JSON scene, host options carrying a chosen seed, and
 * the steps that bring the world to the end of its first frame. Construction stops before any
 * computer-driven car exists, so a test can look at the bare arena, then call spawn() to get the
 * cars. A different seed gives a different run of the same scene.
 */
#include "arena_fixture.hpp"

#include "platform/core/reflect.hpp"
#include "platform/store/preferences.hpp"

namespace vw::test {

VW_COMPONENT(ArenaProbe) {
    t.op("GameWin", &ArenaProbe::GameWin);
    t.op("EnableController", &ArenaProbe::EnableController);
    t.op("DisableController", &ArenaProbe::DisableController);
}

namespace {
// Six spawn points for four cars leave two free, so a shuffle shows. The points have whole,
// distinct x and z, which the tests rely on to tell them apart. One package id holds a space and
// an ampersand to exercise escaping, and the last is empty to exercise the missing case.
const char* kArena = R"({"objects": [
  {"name": "Floor", "layer": "Road", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [120, 1, 120]}]},
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -30]},
   "components": [{"type": "ChaseCamera"}],
   "children": [{"name": "Gameplay Camera", "components": [{"type": "Camera"}]}]},
  {"name": "Intro Camera", "transform": {"position": [30, 40, -60]},
   "components": [{"type": "Camera", "depth": 1}]},
  {"name": "Spawn", "children": [
    {"name": "S0", "transform": {"position": [-20, 1, 0]}},
    {"name": "S1", "transform": {"position": [-12, 1, 10]}},
    {"name": "S2", "transform": {"position": [-4, 1, 20]}},
    {"name": "S3", "transform": {"position": [4, 1, 20]}},
    {"name": "S4", "transform": {"position": [12, 1, 10]}},
    {"name": "S5", "transform": {"position": [20, 1, 0]}}]},
  {"name": "Player", "tag": "Player", "layer": "Vehicle", "transform": {"position": [0, 1, -20]},
   "components": [{"type": "Rigidbody", "mass": 1200}, {"type": "BoxCollider", "size": [2, 1, 4]},
                  {"type": "ArenaProbe"}]},
  {"name": "Arena Handler", "components": [{"type": "ArenaHandler",
    "aiCar": [{"template": "Arena/Blaze"}, {"template": "Arena/Viper"},
              {"template": "Arena/Storm"}, {"template": "Arena/Titan"}],
    "aiSpawn": [{"ref": "Spawn/S0"}, {"ref": "Spawn/S1"}, {"ref": "Spawn/S2"},
                {"ref": "Spawn/S3"}, {"ref": "Spawn/S4"}, {"ref": "Spawn/S5"}],
    "introCamera": {"ref": "Intro Camera"}, "countDownTimer": 5,
    "storeAddress": "https://store.example", "gamePackageId": "com.voltway.game",
    "otherTitlePackageId1": "com.other one&more", "otherTitlePackageId2": ""}]},
  {"template": "UI/InGameUI"}
]})";

HostOptions seeded(std::uint64_t seed) {
    HostOptions o = TestWorld::quiet_options();
    o.seed = seed;
    return o;
}
}  // namespace

// A constructor cannot use ASSERT_TRUE, which returns from its function, so a failed load is
// recorded with its first error and construction carries on.
ArenaWorld::ArenaWorld(std::uint64_t seed) : world_(std::make_unique<TestWorld>(seeded(seed))) {
    // Set before the load, so that components starting up with the scene already find it.
    world_->prefs().set_string("SceneIndex", "Arena");
    EXPECT_TRUE(world_->load(kArena, "Arena"))
        << (world_->errors().empty() ? "" : world_->errors().front());
    world_->step();  // the arena's first frame: layout, countdown started
}

void ArenaWorld::spawn() {
    arena().playerCar = Ref<GameObject>(&player());
    arena().SpawnAI();
}

}  // namespace vw::test
