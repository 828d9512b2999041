// The real renderer, offscreen: a lit box, a sky and a UI quad and glyph, drawn at 160x120,
// written to PNG and read back.
#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/draw_list.hpp"
#include "render_fixture.hpp"

namespace vw::test {
namespace {

// A red box 4 m in front of the camera, its near face square to the camera and to a white
// sun of 0.6 behind the camera, under an ambient of 0.2: that face is 0.8 x the box's red.
const char* const kLitBox = R"({"objects": [
    {"name": "Look", "components": [{"type": "RenderSettings", "ambient_color": [0.2, 0.2, 0.2],
        "sky_color": [0.2, 0.4, 0.9], "horizon_color": [0.6, 0.75, 0.95]}]},
    {"name": "Camera", "transform": {"position": [0, 1, -5]},
     "components": [{"type": "Camera", "field_of_view": 60}]},
    {"name": "Sun", "components": [{"type": "Light", "light_type": "directional", "intensity": 0.6}]},
    {"name": "Box", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "MeshRenderer", "shape": "box", "size": [2, 2, 2],
                     "material": {"color": [0.8, 0.2, 0.2]}}]}]})";

const Rgb kLitRed{163, 41, 41};  // 0.8 x (0.8, 0.2, 0.2)

// An "L", 8 x 8, white where drawn and clear elsewhere: what a font atlas holds.
UiImage glyph_l() {
    UiImage img;
    img.id = 77;
    img.width = img.height = 8;
    img.rgba.assign(8 * 8 * 4, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x < 2 || y >= 6)
                for (int c = 0; c < 4; ++c) img.rgba[(y * 8 + x) * 4 + c] = 255;
    return img;
}

class ScreenshotTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        ui.width = kWidth;
        ui.height = kHeight;
        ui.add_quad({4, 4, 20, 10}, {0, 0, 1, 1}, {0, 1, 0, 1}, nullptr);
        ui.add_quad({120, 90, 16, 16}, {0, 0, 1, 1}, {1, 1, 0, 1}, &glyph);
        display().renderer().set_ui(&ui);
    }
    void TearDown() override {
        if (!IsSkipped()) display().renderer().set_ui(nullptr);
    }
    UiImage glyph = glyph_l();
    UiDrawList ui;
};

TEST_F(ScreenshotTest, LitBoxSkyAndUiAreWhereTheyShouldBe) {
    Picture p = draw(kLitBox);
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    EXPECT_GT(p.distinct_colours(), 20) << "not blank";

    // The box's face covers the middle of the picture, evenly lit.
    for (auto [x, y] : {std::pair{80, 60}, {65, 45}, {95, 75}})
        EXPECT_TRUE(near_colour(p.at(x, y), kLitRed, 3)) << "box at " << x << ", " << y;
    // Where the box ends: its edge sits where the camera says it does.
    Camera& cam = world().component<Camera>("Camera");
    Vec3 edge = cam.world_to_screen_point({1, 1, -1});
    int ex = static_cast<int>(edge.x);
    EXPECT_TRUE(near_colour(p.at(ex - 2, 60), kLitRed, 3));
    EXPECT_FALSE(near_colour(p.at(ex + 2, 60), kLitRed, 30)) << "past the box's right edge";

    // Sky above: blue, brighter towards the horizon than overhead.
    Rgb top = p.at(80, 2), low = p.at(2, 58);
    EXPECT_GT(top.b, top.r + 60);
    EXPECT_GT(low.brightness(), top.brightness());

    // The UI: the plain quad, and the glyph's stroke tinted yellow with its clear part
    // showing what is behind.
    EXPECT_TRUE(near_colour(p.at(10, 8), {0, 255, 0}, 2));
    EXPECT_TRUE(near_colour(p.at(121, 97), {255, 255, 0}, 2)) << "the L's upright";
    EXPECT_TRUE(near_colour(p.at(131, 104), {255, 255, 0}, 2)) << "the L's foot";
    EXPECT_FALSE(near_colour(p.at(131, 95), {255, 255, 0}, 60)) << "inside the L's corner";
}

TEST_F(ScreenshotTest, RenderScaleDrawsTheWorldSmallerAndTheUiSharp) {
    world().load(kLitBox);
    world().component<RenderSettings>("Look").render_scale = 0.5f;
    Picture p = redraw();
    EXPECT_TRUE(near_colour(p.at(80, 60), kLitRed, 3));
    // The UI quad's edge is exact to the pixel: it is drawn after the scaling.
    EXPECT_TRUE(near_colour(p.at(4, 4), {0, 255, 0}, 2));
    EXPECT_FALSE(near_colour(p.at(3, 4), {0, 255, 0}, 60));
    EXPECT_TRUE(near_colour(p.at(23, 13), {0, 255, 0}, 2));
    EXPECT_FALSE(near_colour(p.at(24, 13), {0, 255, 0}, 60));
}

TEST_F(ScreenshotTest, MaterialChangesShowOnTheNextFrame) {
    draw(kLitBox);
    auto& box = world().object("Box");
    auto* r = box.get_component<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    r->material.color = {0.2f, 0.8f, 0.2f, 1};
    r->material.emission = {0.1f, 0, 0.1f, 1};
    Picture p = redraw();
    EXPECT_TRUE(near_colour(p.at(80, 60), {66, 163, 66}, 3));
}

TEST_F(ScreenshotTest, FarObjectsGoBeyondTheDrawDistanceAndIntoTheFog) {
    world().load(kLitBox);
    auto& look = world().component<RenderSettings>("Look");
    look.draw_distance = 3;  // the box's face is 4 m away
    Picture gone = redraw();
    EXPECT_FALSE(near_colour(gone.at(80, 60), kLitRed, 40));

    look.draw_distance = 0;
    look.fog = true;
    look.fog_mode = FogMode::linear;
    look.fog_color = {1, 1, 1, 1};
    look.fog_start = 0;
    look.fog_end = 8;  // half way to white at 4 m
    Picture fogged = redraw();
    // The face is 4 m away at its middle and 4.24 m at its corners, where fog is worked
    // out: between (209, 148, 148) and (212, 154, 154).
    EXPECT_TRUE(near_colour(fogged.at(80, 60), {211, 151, 151}, 4));

    look.fog_mode = FogMode::exponential;
    look.fog_density = 0.17f;  // about half at 4 m: e^-0.7
    Picture thick = redraw();
    EXPECT_TRUE(near_colour(thick.at(80, 60), {210, 150, 150}, 6));
}

TEST_F(ScreenshotTest, AnOverlayCameraDrawsItsLayersOverTheFirst) {
    // The main camera draws the "Default" layer; an overlay camera (later by depth, clearing
    // depth only) keeps that picture and draws the "Vehicle" layer over it: even the green
    // box straight behind the red one shows, while the red box's rim stays red.
    Picture p = draw(R"({"objects": [
        {"name": "Look", "components": [{"type": "RenderSettings", "ambient_color": [1, 1, 1]}]},
        {"name": "Main", "transform": {"position": [0, 1, -5]},
         "components": [{"type": "Camera", "culling_mask": ["Default"]}]},
        {"name": "Overlay", "transform": {"position": [0, 1, -5]},
         "components": [{"type": "Camera", "depth": 1, "clear_flags": "depth_only",
                         "culling_mask": ["Vehicle"]}]},
        {"name": "Red", "transform": {"position": [-1.2, 1, 0]},
         "components": [{"type": "MeshRenderer", "material": {"color": [1, 0, 0]}}]},
        {"name": "Green", "layer": "Vehicle", "transform": {"position": [-2.4, 1, 5]},
         "components": [{"type": "MeshRenderer", "material": {"color": [0, 1, 0]}}]},
        {"name": "Blue", "layer": "Vehicle", "transform": {"position": [1.2, 1, 0]},
         "components": [{"type": "MeshRenderer", "material": {"color": [0, 0, 1]}}]}]})");
    Camera& cam = world().component<Camera>("Main");
    auto at = [&](Vec3 w) {
        Vec3 s = cam.world_to_screen_point(w);
        return p.at(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    };
    EXPECT_TRUE(near_colour(at({-1.6f, 1, -0.5f}), {255, 0, 0}, 2)) << "the main camera's box";
    EXPECT_TRUE(near_colour(at({-1.2f, 1, -0.5f}), {0, 255, 0}, 2)) << "the overlay's, over it";
    EXPECT_TRUE(near_colour(at({1.2f, 1, -0.5f}), {0, 0, 255}, 2)) << "the overlay's other box";
}

// Two rocks in view, the left one marked as detail: the level that draws fewer objects
// leaves out that one only.
// The ground, a road on it and a pavement on the road are drawn after what stands on them,
// the highest first: each must still show where it is on top, and a box on the road over
// all three, with the fog worked out before the pixels the same for all.
TEST_F(ScreenshotTest, LayeredGroundRoadAndABoxOnThemShowWhatIsOnTop) {
    Picture p = draw(R"({"objects": [
        {"name": "Look", "components": [{"type": "RenderSettings", "ambient_color": [1, 1, 1],
            "fog": true, "fog_mode": "linear", "fog_color": [1, 1, 1], "fog_start": 0, "fog_end": 2000}]},
        {"name": "Camera", "transform": {"position": [0, 6, -10], "rotation": [35, 0, 0]},
         "components": [{"type": "Camera", "field_of_view": 60}]},
        {"name": "Ground", "components": [{"type": "MeshRenderer", "parts": [{"shape": "box",
            "size": [60, 0.02, 60], "position": [0, -0.01, 0], "color": [0, 0.6, 0]}]}]},
        {"name": "Road", "components": [{"type": "MeshRenderer", "parts": [{"shape": "box",
            "size": [6, 0.05, 60], "position": [0, 0.02, 0], "color": [0.3, 0.3, 0.3]}]}]},
        {"name": "Pavement", "components": [{"type": "MeshRenderer", "parts": [{"shape": "box",
            "size": [1, 0.2, 60], "position": [2, 0.1, 0], "color": [0.8, 0.8, 0]}]}]},
        {"name": "Box", "transform": {"position": [0, 0.5, 0]}, "components": [{"type":
            "MeshRenderer", "shape": "box", "material": {"color": [0.8, 0, 0]}}]}]})");
    Camera& cam = world().component<Camera>("Camera");
    const auto at = [&](Vec3 w) {
        const Vec3 s = cam.world_to_screen_point(w);
        return p.at(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    };
    // Lit by the ambient alone, a per cent or two into the white fog (the ground's corners
    // are 40 m away).
    struct Spot {
        const char* what;
        Vec3 where;
        Rgb colour;
    };
    for (const Spot& s :
         {Spot{"ground", {-8, 0, 2}, {6, 155, 6}}, Spot{"road", {-1.5f, 0.05f, -2}, {78, 78, 78}},
          Spot{"pavement", {2, 0.2f, -2}, {205, 205, 3}},
          Spot{"box", {0, 0.5f, -0.5f}, {205, 3, 3}}}) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(near_colour(at(s.where), s.colour, 8));
    }
}

TEST_F(ScreenshotTest, DetailModelsAreLeftOutWhereTheLevelDrawsFewerObjects) {
    const std::string scene = R"({"objects": [
        {"name": "Look", "components": [{"type": "RenderSettings", "ambient_color": [0.3, 0.3, 0.3],
            "horizon_color": [0.2, 0.3, 0.9]}]},
        {"name": "Camera", "transform": {"position": [0, 1, -7]},
         "components": [{"type": "Camera", "field_of_view": 60}]},
        {"name": "Sun", "components": [{"type": "Light", "light_type": "directional"}]},
        {"name": "Quality", "components": [{"type": "RenderQuality", "level": "LEVEL",
            "render_scales": [1, 1, 1], "software_render_scales": [1, 1, 1]}]},
        {"name": "Detail", "transform": {"position": [-2.2, 0, 0]}, "components": [{"type": "ModelRenderer",
            "model": {"asset": "models/props/Rock.glb"}, "detail": true}]},
        {"name": "Kept", "transform": {"position": [2.2, 0, 0]}, "components": [{"type": "ModelRenderer",
            "model": {"asset": "models/props/Rock.glb"}}]}]})";
    struct Row {
        const char* level;
        bool detail_drawn;
    };
    for (const Row& r : {Row{"low", false}, Row{"medium", true}, Row{"high", true}}) {
        SCOPED_TRACE(r.level);
        std::string json = scene;
        json.replace(json.find("LEVEL"), 5, r.level);
        Picture p = draw(json);
        Camera& cam = world().component<Camera>("Camera");
        // A rock is brown, the background behind it blue.
        const auto rock_at = [&](float x) {
            const Vec3 s = cam.world_to_screen_point({x, 0.6f, -1.0f});
            const Rgb c = p.at(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
            return c.r > c.b;
        };
        EXPECT_EQ(rock_at(-2.2f), r.detail_drawn);
        EXPECT_TRUE(rock_at(2.2f));
    }
}

}  // namespace
}  // namespace vw::test
