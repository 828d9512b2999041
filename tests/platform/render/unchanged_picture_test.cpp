// A picture of the UI alone (a menu sitting idle) that is what the window shows already is
// not drawn again; any change to it is drawn on the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "platform/render/camera.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/draw_list.hpp"
#include "render_fixture.hpp"

namespace vw::test {
namespace {

const char* const kMenuOnly = R"({"objects": [{"name": "Menu"}]})";

const char* const kBoxBehindTheMenu = R"({"objects": [
    {"name": "Quality", "components": [{"type": "RenderQuality", "render_scales": [1, 1, 1],
        "software_render_scales": [0.25, 0.25, 0.25]}]},
    {"name": "Camera", "transform": {"position": [0, 1, -5]},
     "components": [{"type": "Camera", "field_of_view": 60}]},
    {"name": "Sun", "components": [{"type": "Light", "light_type": "directional"}]},
    {"name": "Box", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "MeshRenderer", "shape": "box", "size": [2, 2, 2],
                     "material": {"color": [0.8, 0.2, 0.2]}}]}]})";

class UnchangedPictureTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        image.id = 5;
        image.width = image.height = 2;
        image.rgba.assign(2 * 2 * 4, 255);
        other = image;
        other.id = 6;
        ui.width = kWidth;
        ui.height = kHeight;
        ui.add_quad({4, 4, 20, 10}, {0, 0, 1, 1}, {0, 1, 0, 1}, nullptr);
        ui.add_quad({40, 40, 16, 16}, {0, 0, 1, 1}, {1, 1, 1, 1}, &image);
        display().renderer().set_ui(&ui);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        display().renderer().set_ui(nullptr);
        display().renderer().set_output_size(kWidth, kHeight);
    }
    // One frame; whether the renderer kept the window's picture instead of drawing.
    bool held() {
        world().step();
        return display().renderer().stats().held;
    }
    UiImage image, other;
    UiDrawList ui;
};

TEST_F(UnchangedPictureTest, AnIdleMenuIsHeldAndEveryChangeToItIsDrawn) {
    ASSERT_TRUE(world().load(kMenuOnly));
    Renderer& r = display().renderer();
    EXPECT_FALSE(held()) << "the first frame";
    EXPECT_TRUE(held()) << "nothing changed";
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a quad moved by a pixel", [&] { ui.vertices[0].x += 1; }},
        {"a quad's colour", [&] { ui.vertices[5].a = 128; }},
        {"the pixels of an image", [&] { ++image.version; }},
        {"another image of the same size", [&] { ui.batches[1].image = &other; }},
        {"a quad more",
         [&] {
             ui.add_quad({60, 60, 8, 8}, {0, 0, 1, 1}, {1, 0, 0, 1}, nullptr);
         }},
        {"the layout's size", [&] { ui.width = kWidth / 2; }},
        {"the window's size", [&] { r.set_output_size(kWidth, kHeight - 2); }},
        {"the window asked for its picture again", [&] { r.redraw(); }},
        {"the window hidden and shown again",
         [&] {
             r.set_visible(false);
             world().step();
             r.set_visible(true);
         }},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_FALSE(held()) << c.what;
        EXPECT_TRUE(held()) << c.what << ", then nothing";
    }

    // Held for a while, then drawn again now and then all the same: once in 10 s.
    int drawn = 0;
    for (int i = 0; i < 25 * 50; ++i) drawn += held() ? 0 : 1;
    EXPECT_GE(drawn, 2);
    EXPECT_LE(drawn, 3);

    // A screenshot asked for is drawn.
    Picture p = redraw();
    EXPECT_EQ(p.width, kWidth);
    EXPECT_TRUE(near_colour(p.at(10, 8), {0, 255, 0}, 2));
}

// Quads under an opaque one are left out of the draw; everything that shows is still drawn:
// what a see-through quad lets through, what sticks out of a cover, what is drawn over it,
// and the quads under a stack of dim backdrops that still lets them be seen.
TEST_F(UnchangedPictureTest, OnlyQuadsThatCannotBeSeenAreLeftOut) {
    ASSERT_TRUE(world().load(kMenuOnly));
    UiImage clear_hole = image;  // an image with a see-through pixel covers nothing
    clear_hole.id = 7;
    clear_hole.rgba[3] = 0;
    ui.clear();
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    ui.add_quad({0, 0, 40, 40}, {0, 0, 1, 1}, red, nullptr);    // hidden
    ui.add_quad({50, 0, 40, 40}, {0, 0, 1, 1}, red, nullptr);   // through the half
    ui.add_quad({100, 0, 50, 40}, {0, 0, 1, 1}, red, nullptr);  // sticks out
    ui.add_quad({0, 60, 40, 40}, {0, 0, 1, 1}, red, nullptr);   // under dim backdrops
    ui.add_quad({50, 60, 40, 40}, {0, 0, 1, 1}, red, nullptr);  // under the holed image
    ui.add_quad({0, 0, 45, 45}, {0, 0, 1, 1}, blue, &image);    // opaque image
    ui.add_quad({50, 0, 40, 40}, {0, 0, 1, 1}, {0, 0, 1, 0.5f}, nullptr);
    ui.add_quad({100, 0, 40, 40}, {0, 0, 1, 1}, blue, nullptr);
    ui.add_quad({0, 60, 40, 40}, {0, 0, 1, 1}, {0, 0, 1, 0.8f}, nullptr);
    ui.add_quad({0, 60, 40, 40}, {0, 0, 1, 1}, {0, 0, 1, 0.8f}, nullptr);
    ui.add_quad({50, 60, 40, 40}, {0, 0, 1, 1}, blue, &clear_hole);
    ui.add_quad({10, 10, 10, 10}, {0, 0, 1, 1}, green, nullptr);  // over a cover
    Picture p = redraw();
    EXPECT_TRUE(near_colour(p.at(30, 30), {0, 0, 255}, 2));
    EXPECT_TRUE(near_colour(p.at(15, 15), {0, 255, 0}, 2));
    EXPECT_TRUE(near_colour(p.at(70, 20), {128, 0, 128}, 4));
    EXPECT_TRUE(near_colour(p.at(145, 20), {255, 0, 0}, 2));
    EXPECT_TRUE(near_colour(p.at(120, 20), {0, 0, 255}, 2));
    EXPECT_TRUE(near_colour(p.at(20, 80), {10, 0, 245}, 4));  // 4 % of the red still shows
    // The holed image's see-through pixel is in its top left quarter: red shows there.
    EXPECT_TRUE(near_colour(p.at(55, 65), {255, 0, 0}, 2));
    EXPECT_TRUE(near_colour(p.at(85, 95), {0, 0, 255}, 2));
}

// A menu frame draws again only the part that changed, over what it drew before: the
// changed quad's old and new places come out right and the rest stays.
TEST_F(UnchangedPictureTest, AChangedPartIsDrawnOverTheRestOfTheMenu) {
    ASSERT_TRUE(world().load(kMenuOnly));
    ui.clear();
    ui.add_quad({0, 0, 160, 120}, {0, 0, 1, 1}, {0, 0, 1, 1}, nullptr);  // backdrop
    ui.add_quad({10, 10, 20, 20}, {0, 0, 1, 1}, {1, 0, 0, 1}, nullptr);
    ui.add_quad({100, 60, 20, 20}, {0, 0, 1, 1}, {0, 1, 0, 1}, nullptr);
    EXPECT_FALSE(held());
    for (UiVertex& v : std::span(ui.vertices).subspan(4, 4)) {
        v.x += 30;  // moved to the right, and yellow
        v.g = 255;
    }
    EXPECT_FALSE(held());
    Picture p = redraw();
    EXPECT_TRUE(near_colour(p.at(15, 15), {0, 0, 255}, 2)) << "the old place";
    EXPECT_TRUE(near_colour(p.at(45, 15), {255, 255, 0}, 2)) << "the new place";
    EXPECT_TRUE(near_colour(p.at(110, 70), {0, 255, 0}, 2)) << "untouched";
    EXPECT_TRUE(near_colour(p.at(150, 110), {0, 0, 255}, 2));
}

TEST_F(UnchangedPictureTest, AWorldBehindTheMenuIsDrawnEveryFrame) {
    ASSERT_TRUE(world().load(kBoxBehindTheMenu));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(held()) << "frame " << i;
}

// A software rasteriser draws the world smaller for the player, but a screenshot is the
// window's full size with the world drawn at the quality level's own scale.
TEST_F(UnchangedPictureTest, AScreenshotIsFullSizeAndSharpWhateverTheSoftwareScale) {
    ASSERT_TRUE(world().load(kBoxBehindTheMenu));
    world().step(3);
    Picture p = redraw();
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    // The box's right edge sits where the camera puts it, to the pixel: at a quarter of the
    // size it would blur over four.
    const Rgb red = p.at(80, 60);
    EXPECT_GT(red.r, 120);
    int edge = 80;
    while (edge < kWidth - 1 && near_colour(p.at(edge + 1, 60), red, 3)) ++edge;
    EXPECT_FALSE(near_colour(p.at(edge + 1, 60), red, 40))
        << "a blurred edge at x " << edge + 1 << ": " << p.at(edge + 1, 60).r;
    const float expected = world().component<Camera>("Camera").world_to_screen_point({1, 1, -1}).x;
    EXPECT_NEAR(edge, expected, 1.5);
}

}  // namespace
}  // namespace vw::test
