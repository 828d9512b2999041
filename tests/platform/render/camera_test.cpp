// World-to-viewport conversion: what the game uses to put UI over a vehicle, so it must
// agree with the picture the renderer draws.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

// Checks the camera's viewport conversion twice: against positions worked out by hand, with a trip
// back to the world, and against clip coordinates from the projection and view matrices. A fresh
// world with one camera is loaded for each test, which then sets the pose. No world step runs
// between setting a pose and converting, so the conversion has to follow the transform at once.
constexpr float kTan30 = 0.57735027f;

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so a scene that fails to load
        // never leads to a null `cam` being used.
        ASSERT_TRUE(world.load(R"({"objects": [
            {"name": "Cam", "components": [{"type": "Camera", "field_of_view": 60}]}]})"));
        cam = &world.component<Camera>("Cam");
    }
    TestWorld world;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, WorldToViewportPlacesPointsAcrossTheView) {
    const float aspect = 1280.0f / 720.0f;
    struct Case {
        const char* what;
        Vec3 camera_position, camera_euler, point, expected;
    };
    // The 60 degree field of view is vertical, so half the view's height at depth d is d·tan 30°:
    // 5.77 m at depth 10, and 10.26 m for half the width at 16:9.
    const Case cases[] = {
        {"straight ahead is the centre", {}, {}, {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {}, {}, {0, 10 * kTan30, 10}, {0.5f, 1, 10}},
        {"right edge", {}, {}, {10 * kTan30 * aspect, 0, 10}, {1, 0.5f, 10}},
        {"bottom left corner", {}, {}, {-5 * kTan30 * aspect, -5 * kTan30, 5}, {0, 0, 5}},
        {"behind has negative depth", {}, {}, {0, 0, -4}, {0.5f, 0.5f, -4}},
        {"a camera turned right sees +x ahead", {}, {0, 90, 0}, {7, 0, 0}, {0.5f, 0.5f, 7}},
        {"moved and pitched down 90 degrees", {0, 20, 0}, {90, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 20}},
        {"left of a turned camera", {}, {0, 90, 0}, {10, 0, 10 * kTan30 * aspect}, {0, 0.5f, 10}},
    };
    for (const Case& c : cases) {
        cam->transform().set_position(c.camera_position);
        cam->transform().set_euler_angles(c.camera_euler);
        Vec3 v = cam->world_to_viewport_point(c.point);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.what;
        // The viewport z carries the signed depth, so even the point behind the camera, at depth
        // -4, has to come back.
        Vec3 back = cam->viewport_to_world_point(v);
        EXPECT_NEAR(distance(back, c.point), 0, 1e-3f) << c.what << ": back to the world";
    }
}

TEST_F(CameraTest, AgreesWithTheMatricesTheRendererDrawsWith) {
    cam->transform().set_position({3, 4, -12});
    cam->transform().set_euler_angles({15, 30, 5});
    cam->field_of_view = 50;
    cam->pixel_width = 320;
    cam->pixel_height = 240;
    Mat4 vp = cam->projection_matrix() * cam->view_matrix();
    for (Vec3 p : {Vec3{3, 4, 0}, Vec3{8, 2, 5}, Vec3{-1, 6, -2}, Vec3{5, 0, 20}}) {
        float clip[4];
        vp.transform(p, clip);
        ASSERT_GT(clip[3], 0) << "test point behind the camera";
        Vec3 v = cam->world_to_viewport_point(p);
        // Dividing by w gives -1 to 1 across the picture; halving and adding 0.5 turns that into 0
        // to 1, with y still upwards.
        EXPECT_NEAR(v.x, 0.5f + 0.5f * clip[0] / clip[3], 1e-4f);
        EXPECT_NEAR(v.y, 0.5f + 0.5f * clip[1] / clip[3], 1e-4f);
        EXPECT_NEAR(v.z, clip[3], 1e-3f) << "depth is the distance along the view";
        Vec3 s = cam->world_to_screen_point(p);
        EXPECT_NEAR(s.x, v.x * 320, 1e-2f);
        EXPECT_NEAR(s.y, v.y * 240, 1e-2f);
    }
}

}  // namespace
}  // namespace vw::test
