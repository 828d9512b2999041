// What the chase camera shows in the shipped scenes: on the highway the road well ahead of
// the car, at every usual screen shape, with the camera turning with the road rather than
// with each twitch of the car's nose; in a free ride it never goes into a building behind
// the car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "highway/oil.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/chase_camera.hpp"
#include "state/profile_keys.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

struct Screen {
    int width, height;
};
constexpr Screen kScreens[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {800, 600}};
constexpr float kRoadAhead = 80;  // metres of road ahead of the car that must be in view

bool in_view(const Camera& camera, Vec3 world) {
    const Vec3 v = camera.world_to_viewport_point(world);
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

float heading_of(Vec3 forward) {
    return std::atan2(forward.x, forward.z) * kRad2Deg;
}

struct Scene {
    TestWorld w;
    GameObject* car = nullptr;
    explicit Scene(const std::string& name, int car_index = 0) {
        w.prefs().set_int(profile::CarIndex, car_index);
        w.prefs().set_string(profile::SceneIndex, name);
        EXPECT_TRUE(w.load_scene(name));
        w.step(3);
        car = w.engine().find_with_tag("Player");
    }
    Camera& camera() { return *w.engine().find_with_tag("MainCamera")->get_component<Camera>(); }
};

TEST(ChaseView, TheHighwayCameraShowsTheRoadFarAheadAndTurnsWithTheRoad) {
    for (const char* map :
         {"Town_Highway", "Village_Highway", "Desert_Highway", "Jungle_Highway"}) {
        SCOPED_TRACE(map);
        Scene s(map);
        ASSERT_TRUE(s.car);
        // Nothing on the road to meet or slip on.
        if (GameObject* traffic = s.w.find("Traffic")) traffic->set_active(false);
        std::vector<Oil*> oil;
        s.w.engine().find_objects_of_type(oil);
        for (Oil* patch : oil) patch->game_object().set_active(false);
        Rigidbody& body = *s.car->get_component<Rigidbody>();
        s.w.input().set_key("W", true);
        for (int i = 0; i < 100; ++i) {
            body.set_velocity({0, body.velocity().y, 110 / 3.0f});
            s.w.step();
        }
        Camera& camera = s.camera();
        const ChaseCamera& chase = *camera.game_object().get_component<ChaseCamera>();
        EXPECT_FLOAT_EQ(chase.distance, 7);
        EXPECT_FLOAT_EQ(chase.height, 7);
        const Vec3 p = s.car->transform().position();
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
            camera.pixel_width = screen.width;
            camera.pixel_height = screen.height;
            // The road's centre and both lanes' outer lines, 80 m ahead, on the road.
            for (float x : {-2.2f, 0.0f, 2.2f})
                EXPECT_TRUE(in_view(camera, {x, 0, p.z + kRoadAhead}));
            float far = 0;  // the farthest centre-line point in view, for the note
            for (float d = 0; d < 400 && in_view(camera, {0, 0, p.z + d}); d += 1) far = d;
            std::printf("%s %dx%d: road visible to %.0f m ahead\n", map, screen.width,
                        screen.height, far);
            // The whole car stays in view: its nose, tail and roof corners.
            for (float dx : {-0.9f, 0.9f})
                for (float dz : {-2.1f, 2.1f})
                    for (float dy : {-0.4f, 1.0f})
                        EXPECT_TRUE(in_view(camera, p + Vec3{dx, dy, dz}))
                            << dx << " " << dy << " " << dz;
        }

        // A 0.6 s tap: the car turns its nose, the camera far less.
        float car_most = 0, camera_most = 0;
        s.w.input().set_key("D", true);
        for (int i = 0; i < 150; ++i) {
            if (i == 30) s.w.input().set_key("D", false);
            s.w.step();
            car_most = std::max(car_most, std::abs(heading_of(s.car->transform().forward())));
            camera_most = std::max(camera_most, std::abs(heading_of(camera.transform().forward())));
        }
        std::printf("%s tap: car heading %.1f, camera heading %.1f degrees\n", map, car_most,
                    camera_most);
        EXPECT_GT(car_most, 5.0f);
        EXPECT_LT(camera_most, car_most / 2);
    }
}

TEST(ChaseView, TheFreeRideCameraComesInRatherThanEnterABuilding) {
    Scene s("Town_FreeRide");
    ASSERT_TRUE(s.car);
    // Backed up to the front of Building 4: the camera's usual place is inside it.
    GameObject& building = s.w.object("Buildings/Building 4");
    const Vec3 b = building.transform().position();
    const float face = b.z + 19.553f / 2;
    Vec3 at = s.car->transform().position();
    at = {b.x, at.y, face + 2.5f};
    s.car->transform().set_position_and_rotation(at, Quat::identity());
    s.car->get_component<Rigidbody>()->set_velocity({});
    s.w.step(50);
    Camera& camera = s.camera();
    const Vec3 c = camera.transform().position();
    EXPECT_GT(c.z, face) << "the camera went into the building";
    // And it still looks at the car from behind it.
    EXPECT_LT(c.z, s.car->transform().position().z);
    EXPECT_TRUE(in_view(camera, s.car->transform().position() + Vec3{0, 0.5f, 0}));
    std::printf("free ride against a building: camera %.1f m behind the car\n",
                s.car->transform().position().z - c.z);
}

}  // namespace
}  // namespace vw::test
