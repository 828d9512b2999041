// A frame of menus and readouts that changes nothing allocates nothing: no text, picture,
// layout or animation is rebuilt.
#include <gtest/gtest.h>

#include "platform/core/reflect.hpp"
#include "platform/ui/imgui.hpp"
#include "support/alloc_counter.hpp"
#include "ui_fixture.hpp"

namespace vw {

// Issues the same rects and words each frame, so nothing it shows gives a reason to build text or
// geometry again.
class Readout : public Component {
  public:
    void on_gui() override {
        Imgui& gui = *Imgui::of(engine());
        gui.background_color = {0, 0, 0, 1};
        gui.box({10, 10, 300, 100});
        gui.label({20, 20, 280, 40}, "Altitude : 120");
        gui.button({20, 60, 100, 30}, "Invert");
    }
};
VW_COMPONENT(Readout) {}

namespace {

TEST(SteadyFrame, AFrameOfMenusAndReadoutsAllocatesNothing) {
    test::UiWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [
      {"name": "Heli", "components": [{"type": "Readout"}]},
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Coins", "components": [{"type": "RectLayout", "anchor_min": [0, 1], "anchor_max": [0, 1],
            "pivot": [0, 1], "size_delta": [300, 60]}, {"type": "Text", "text": "1520 coins"}]},
        {"name": "Battery", "components": [{"type": "RectLayout", "anchor_min": [0.5, 1], "anchor_max": [0.5, 1],
            "size_delta": [400, 20]}, {"type": "Slider", "value": 0.6}]},
        {"name": "Dial", "components": [{"type": "Image", "fill_method": "radial", "fill_amount": 0.3}]},
        {"name": "Pause", "components": [{"type": "RectLayout", "anchor_min": [1, 1], "anchor_max": [1, 1],
            "size_delta": [80, 80]}, {"type": "Image"}, {"type": "Button"},
           {"type": "Animator", "states": [{"name": "Pulse", "loop": true,
              "tracks": [{"property": "scale", "curve": [[0, 1], [0.5, 1.2], [1, 1]]}]}]}]}]}
    ]})"))
        << w.errors().front();
    // Nothing releases this pointer, so it stays down through all the counted frames.
    w.input().set_pointer(1, {1240, 40}, true);  // a finger held on the pause button
    // The first frames may allocate while fonts are read and buffers grow; they run before the
    // counting starts.
    w.step(5);
    long long allocations = 0;
    {
        // The block limits the counting to the twenty frames. The total is copied out before the
        // counter goes, and the expectations run outside, where their own allocations do not
        // matter.
        alloc::Counting counting;
        for (int i = 0; i < 20; ++i) {
            w.step();
        }
        allocations = counting.allocations();
    }
    EXPECT_EQ(allocations, 0);
    // Guards against an empty pass: a scene that drew nothing would allocate nothing as well. At
    // four vertices a quad, this asks for more than ten quads.
    EXPECT_GT(w.drawn().vertices.size(), 40u);
}

}  // namespace
}  // namespace vw
