#include "platform/ui/imgui.hpp"

#include <gtest/gtest.h>

#include "platform/core/reflect.hpp"
#include "ui_fixture.hpp"

namespace vw {

// Draws a readout and a button every frame, as a vehicle's dashboard does.
class GuiProbe : public Component {
  public:
    int presses = 0;
    bool pressed_this_frame = false;
    void on_gui() override {
        Imgui& gui = *Imgui::of(engine());
        gui.background_color = {1, 0, 0, 1};
        pressed_this_frame = gui.button({25, 25, 200, 50}, "Inverted Controls");
        presses += pressed_this_frame;
        gui.label({gui.width() - 400.0f, 10, 400, 150}, "Altitude : 12");
    }
};

VW_COMPONENT(GuiProbe) {}

namespace {

TEST(Imgui, AButtonReportsAPressInTheFrameItHappens) {
    test::UiWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Heli", "components": [{"type": "GuiProbe"}]}]})"));
    auto& probe = w.component<GuiProbe>("Heli");
    w.step();
    EXPECT_FALSE(probe.pressed_this_frame);

    w.touch({30, 70}, true);  // inside, near the corner
    EXPECT_TRUE(probe.pressed_this_frame);
    w.step();  // still held: a press is reported once
    EXPECT_FALSE(probe.pressed_this_frame);
    w.touch({30, 70}, false);
    w.touch({30, 80}, true);  // below it
    w.touch({30, 80}, false);
    // Down and up between two frames still counts.
    w.input().set_pointer(2, {100, 50}, true);
    w.input().set_pointer(2, {100, 50}, false);
    w.step();
    EXPECT_EQ(probe.presses, 2);
}

TEST(Imgui, DrawsOverTheCanvasesInWindowPixels) {
    test::UiWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Heli", "components": [{"type": "GuiProbe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Image"}]}]})"));
    w.step();
    std::vector<UiRect> drawn = test::quads(w.drawn());
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_RECT_NEAR(drawn[0], 0, 0, 1280, 720);  // the canvas's picture first
    EXPECT_RECT_NEAR(drawn[1], 25, 25, 200, 50);  // then the button, red
    const UiVertex& v = w.drawn().vertices[4];
    EXPECT_GT(v.r, 100);
    EXPECT_EQ(v.g, 0);
    // The label's glyphs start at its rect's top left and stay in its rect.
    std::vector<UiRect> glyphs = test::quads(w.drawn(), true);
    ASSERT_FALSE(glyphs.empty());
    float left = 1e9f, top = 1e9f;
    for (const UiRect& g : glyphs) {
        if (g.x < 880) continue;  // the button's text
        left = std::min(left, g.x);
        top = std::min(top, g.y);
        EXPECT_LE(g.x + g.w, 1280);
    }
    EXPECT_NEAR(left, 880, 4);
    EXPECT_NEAR(top, 10, 8);
}

}  // namespace
}  // namespace vw
