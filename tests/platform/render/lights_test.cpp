// Night scenes through the real renderer: many lights at once, a spot light's cone, lens
// flares on and off with the camera's flare layer, and light trails.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/trail_renderer.hpp"
#include "render_fixture.hpp"

namespace vw::test {
namespace {

// A grey road seen from 30 m straight above in the dark, with whatever `lights` adds.
std::string night(const std::string& lights) {
    // Ambient light and background are both black, so whatever is bright in the picture comes from
    // `lights`. That text is spliced in straight after the road object and must therefore begin
    // with a comma.
    return R"({"objects": [
        {"name": "Look", "components": [{"type": "RenderSettings", "ambient_color": [0, 0, 0]}]},
        {"name": "Camera", "transform": {"position": [0, 30, 0], "rotation": [90, 0, 0]},
         "components": [{"type": "Camera", "clear_flags": "solid_color",
                         "background": [0, 0, 0]}]},
        {"name": "Road", "components": [{"type": "MeshRenderer", "shape": "plane",
                                         "size": [60, 0, 60], "material": {"color": [0.7, 0.7, 0.7]}}]})" +
           lights + "]}";
}

// With the lamp 1 m up and a range of 3, light reaches the road out to √(9 - 1) ≈ 2.8 m from the
// point below it.
std::string point_light(const std::string& name, float x, float z) {
    return ",{\"name\": \"" + name + "\", \"transform\": {\"position\": [" + std::to_string(x) +
           ", 1, " + std::to_string(z) +
           "]}, \"components\": [{\"type\": \"Light\", \"range\": 3, \"intensity\": 2}]}";
}

// Lets tests read the picture by world position, using the scene camera's own projection to find
// the pixel. The camera must still stand as it did when the picture was drawn. Screen y counts
// upwards but picture rows count downwards, so y = 0 is row kHeight - 1. Nothing clamps the
// result, so points must lie inside the view.
class LightsTest : public RenderTest {
  protected:
    Rgb at_world(const Picture& p, Vec3 world) {
        Vec3 s = world_camera().world_to_screen_point(world);
        return p.at(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }
    Camera& world_camera() { return world().component<Camera>("Camera"); }
};

TEST_F(LightsTest, TwelvePointLightsAndAHeadLightAllLightTheRoad) {
    std::string lights;
    // Four columns 8 m apart by three rows: light 5 stands at x = -7, z = 0. The checks below
    // repeat this sum, so the two must change together.
    for (int i = 0; i < 12; ++i)
        lights += point_light("P" + std::to_string(i), -15.0f + (i % 4) * 8, -8.0f + (i / 4) * 8);
    // A head light: a spot 5 m up, pointing down, 40 degrees wide.
    lights +=
        R"(,{"name": "Head light", "transform": {"position": [18, 5, 0], "rotation": [90, 0, 0]},
                  "components": [{"type": "Light", "light_type": "spot", "range": 20,
                                  "intensity": 2, "spot_angle": 40}]})";
    Picture p = draw(night(lights));
    for (int i = 0; i < 12; ++i) {
        Vec3 under{-15.0f + (i % 4) * 8, 0, -8.0f + (i / 4) * 8};
        EXPECT_GT(at_world(p, under).brightness(), 60) << "under light " << i;
        // The point is 5.7 m along the road from its light and from the neighbours around it, well
        // past the 2.8 m they reach.
        EXPECT_LT(at_world(p, under + Vec3{4, 0, 4}).brightness(), 5) << "between lights " << i;
    }
    EXPECT_GT(at_world(p, {18, 0, 0}).brightness(), 40) << "inside the head light's cone";
    // Half of 40 degrees from 5 m up makes a pool of radius 5·tan 20° ≈ 1.8 m, so 3 m out is
    // outside the cone though only 5.8 m from the lamp, whose range is 20.
    EXPECT_LT(at_world(p, {18, 0, 3}).brightness(), 5) << "outside the cone, inside its range";
    EXPECT_EQ(display().renderer().stats().lights, 13);

    // Switched off by the game: dark at once.
    world().component<Light>("Head light").set_enabled(false);
    // The other way to put a light out: the component stays enabled with no intensity. P1, 8 m
    // along, is checked afterwards to show that only P0 went dark.
    world().component<Light>("P0").intensity = 0;
    Picture off = redraw();
    EXPECT_LT(at_world(off, {18, 0, 0}).brightness(), 5);
    EXPECT_LT(at_world(off, {-15, 0, -8}).brightness(), 5);
    EXPECT_GT(at_world(off, {-7, 0, -8}).brightness(), 60) << "the others stay on";
}

// Looking along the road from 8 m up: each lamp's pool is lit to its far side, whether that
// side lies inside the camera's far plane or beyond it, and a lamp behind the camera still
// lights the road in front of it.
TEST_F(LightsTest, PoolsSeenAlongTheRoadAreLitToTheirFarSide) {
    // Each `lit` point is within the lamp's range and each `dark` one is beyond it. For the second
    // lamp these are 2.2 m and 8.1 m against a range of 6.
    struct Case {
        const char* what;
        Vec3 lamp;
        float range, intensity;
        Vec3 lit, dark;
    } cases[] = {
        {"near pool", {0, 1, 0}, 6, 2, {0, 0, 2}, {0, 0, 8}},
        {"pool reaching past the far plane", {0, 1, 20}, 6, 2, {0, 0, 22}, {-8, 0, 20}},
        {"lamp behind the camera", {0, 9, -16}, 20, 8, {0, 0, -5}, {0, 0, 16}},
    };
    for (const Case& c : cases) {
        const std::string scene =
            R"({"objects": [
            {"name": "Look", "components": [{"type": "RenderSettings", "ambient_color": [0, 0, 0]}]},
            {"name": "Camera", "transform": {"position": [0, 8, -12], "rotation": [25, 0, 0]},
             "components": [{"type": "Camera", "clear_flags": "solid_color", "far_clip": 36,
                             "background": [0, 0, 0]}]},
            {"name": "Road", "components": [{"type": "MeshRenderer", "shape": "plane",
             "size": [60, 0, 60], "material": {"color": [0.7, 0.7, 0.7]}}]},
            {"name": "Lamp", "transform": {"position": [)" +
            std::to_string(c.lamp.x) + ", " + std::to_string(c.lamp.y) + ", " +
            std::to_string(c.lamp.z) + R"(]}, "components": [{"type": "Light", "range": )" +
            std::to_string(c.range) + ", \"intensity\": " + std::to_string(c.intensity) + "}]}]}";
        Picture p = draw(scene);
        EXPECT_GT(at_world(p, c.lit).brightness(), 10) << c.what;
        EXPECT_LT(at_world(p, c.dark).brightness(), 3) << c.what;
    }
}

TEST_F(LightsTest, LensFlaresShowOnlyForCamerasWithTheFlareLayer) {
    // The lamp hangs 3 m up with a range of 1, so it can't light the road. Any brightness beside
    // it must be the flare.
    const std::string lamp = R"(,{"name": "Lamp", "transform": {"position": [0, 3, 0]},
        "components": [{"type": "Light", "range": 1, "intensity": 1},
                       {"type": "LensFlare", "size": 0.3}]})";
    Picture on = draw(night(lamp));
    Vec3 beside{2, 3, 0};  // next to the lamp on the picture, where only the glow reaches
    EXPECT_GT(at_world(on, beside).brightness(), 30);

    world_camera().flare_layer = false;
    Picture off = redraw();
    EXPECT_LT(at_world(off, beside).brightness(), 3);

    // The layer goes back on first, so that the disabled light is the only reason left for the
    // flare to be missing.
    world_camera().flare_layer = true;
    world().component<Light>("Lamp").set_enabled(false);
    Picture dark_lamp = redraw();
    EXPECT_LT(at_world(dark_lamp, beside).brightness(), 3) << "a switched-off light has no flare";
}

TEST_F(LightsTest, TrailsDrawBehindMovingLightsWhenSwitchedOn) {
    // Despite its name the object has no Light, and the scene is dark, so the red must come from
    // the trail itself, unlit by anything.
    const std::string car = R"(,{"name": "Brake Light", "transform": {"position": [-10, 1, 0]},
        "components": [{"type": "TrailRenderer", "time": 2, "start_width": 1, "end_width": 1,
                        "start_color": [1, 0, 0, 1], "end_color": [1, 0, 0, 1]}]})";
    // Loads the scene and draws it once before the move; the later redraws show the same world
    // with the trail it has gathered.
    draw(night(car));
    Transform& t = world().object("Brake Light").transform();
    // Moves from x = -10 to 10 a metre at a time, stepping after each move so the trail can
    // follow. The point checked at x = 0 is passed halfway, so it lies on the trail and not at the
    // object.
    for (int i = 0; i < 20; ++i) {
        t.translate({1, 0, 0});
        world().step();
    }
    Picture p = redraw();
    Rgb mid = at_world(p, {0, 1, 0});
    EXPECT_GT(mid.r, 200);
    EXPECT_LT(mid.g, 10);
    // The trail is 1 m wide, reaching 0.5 m to each side, so 3 m away is well clear of it.
    EXPECT_LT(at_world(p, {0, 1, 3}).r, 5) << "beside the trail";

    world().object("Brake Light").get_component<TrailRenderer>()->set_enabled(false);
    EXPECT_LT(at_world(redraw(), {0, 1, 0}).r, 5) << "switched off by day";
}

}  // namespace
}  // namespace vw::test
