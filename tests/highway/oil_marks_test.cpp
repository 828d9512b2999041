// Through the real highway maps: the player's car that runs over an oil patch leaves oil
// marks from its wheels for the 2 s of the slip, and the maps of the countryside and the
// night play their animal calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/preferences.hpp"
#include "support/test_world.hpp"
#include "ui/sfx_ambient.hpp"
#include "vehicles/skidmarks.hpp"

namespace vw::test {
namespace {

TEST(OilMarks, AnOilPatchLeavesOilMarksForTheSlip) {
    TestWorld world;
    world.prefs().set_string("SceneIndex", "Town_Highway");
    world.prefs().set_int("CarIndex", 0);
    ASSERT_TRUE(world.load_scene("Town_Highway"));
    world.step(2);
    GameObject& car = *world.engine().find_with_tag("Player");
    std::vector<SkidMarks*> marks;
    car.get_components_in_children<SkidMarks>(marks);
    ASSERT_EQ(marks.size(), 4u) << "one per wheel";
    // Just short of the patch in its lane, at speed.
    const Vec3 oil = world.object("Road/Segment 2/Oil").transform().position();
    car.transform().set_position({oil.x, car.transform().position().y, oil.z - 6});
    car.get_component<Rigidbody>()->set_velocity({0, 0, 20});
    bool oiled = false, marked = false;
    for (int i = 0; i < 50; ++i) {
        world.step();
        for (SkidMarks* m : marks) {
            oiled = oiled || m->oilMarks;
            marked = marked || (m->oilMarks && m->marking());
        }
    }
    EXPECT_TRUE(oiled) << "the slip never set the oil marks";
    EXPECT_TRUE(marked) << "no wheel laid a mark on the oil";
    world.step_seconds(2.5);
    for (SkidMarks* m : marks) EXPECT_FALSE(m->oilMarks) << "still oiled after the slip";
}

TEST(AmbientCalls, TheCountryAndNightMapsPlayTheirCalls) {
    for (const char* scene : {"Village_Highway", "Jungle_Highway", "Village_FreeRide"}) {
        SCOPED_TRACE(scene);
        TestWorld world;
        world.prefs().set_string("SceneIndex", scene);
        ASSERT_TRUE(world.load_scene(scene));
        world.step_seconds(1);
        SFXAmbient& calls = world.component<SFXAmbient>("Ambient");
        ASSERT_TRUE(calls.wolf && calls.owl);
        // Game time 0 is a multiple of both intervals: the map opens with both calls.
        EXPECT_TRUE(calls.wolf->is_playing());
        EXPECT_TRUE(calls.owl->is_playing());
    }
}

}  // namespace
}  // namespace vw::test
