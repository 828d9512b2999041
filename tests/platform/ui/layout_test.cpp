#include <gtest/gtest.h>

#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_layout.hpp"
#include "ui_fixture.hpp"

namespace vw {
namespace {

// A 1280x720 layout matched to the window's height: a corner button, a bar along the
// bottom, a badge centred on the button, and a panel scaled up about its centre.
constexpr const char* kHud = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "match_width_or_height": 1}], "children": [
    {"name": "Pause", "components": [{"type": "RectLayout", "anchor_min": [1, 1], "anchor_max": [1, 1],
        "pivot": [1, 1], "anchored_position": [-10, -10], "size_delta": [200, 100]}],
     "children": [
       {"name": "Badge", "components": [{"type": "RectLayout", "anchor_min": [0.5, 0.5],
          "anchor_max": [0.5, 0.5], "size_delta": [50, 40]}]}]},
    {"name": "Bar", "components": [{"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [1, 0],
        "pivot": [0.5, 0], "anchored_position": [0, 20], "size_delta": [-40, 50]}]},
    {"name": "Popup", "transform": {"scale": [2, 2, 1]},
     "components": [{"type": "RectLayout", "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5],
        "size_delta": [100, 50]}],
     "children": [{"name": "Inner", "components": [{"type": "RectLayout", "anchor_min": [0, 0],
        "anchor_max": [0.5, 1]}]}]}
  ]}]})";

TEST(Layout, AnchoredRectsFollowTheWindowSize) {
    struct Case {
        int w, h;
        float scale;                             // pixels per canvas unit
        UiRect pause, badge, bar, popup, inner;  // window pixels
    };
    const Case cases[] = {
        {1280,
         720,
         1,
         {1070, 10, 200, 100},
         {1145, 40, 50, 40},
         {20, 650, 1240, 50},
         {540, 310, 200, 100},
         {540, 310, 100, 100}},
        // Wider and higher: 1.5 pixels per unit, and the canvas is 1706.7 units wide, so what
        // hangs from the right edge stays there and the bar stretches.
        {2560,
         1080,
         1.5f,
         {2245, 15, 300, 150},
         {2357.5f, 60, 75, 60},
         {30, 975, 2500, 75},
         {1130, 465, 300, 150},
         {1130, 465, 150, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        test::UiWorld w;
        ASSERT_TRUE(w.load(kHud)) << w.errors().front();
        w.ui().set_screen_size(c.w, c.h);
        w.step();
        EXPECT_FLOAT_EQ(w.component<Canvas>("Canvas").scale(), c.scale);
        auto at = [&](const char* path) { return w.component<RectLayout>(path).screen_rect(); };
        EXPECT_RECT_NEAR(at("Canvas/Pause"), c.pause.x, c.pause.y, c.pause.w, c.pause.h);
        EXPECT_RECT_NEAR(at("Canvas/Pause/Badge"), c.badge.x, c.badge.y, c.badge.w, c.badge.h);
        EXPECT_RECT_NEAR(at("Canvas/Bar"), c.bar.x, c.bar.y, c.bar.w, c.bar.h);
        EXPECT_RECT_NEAR(at("Canvas/Popup"), c.popup.x, c.popup.y, c.popup.w, c.popup.h);
        EXPECT_RECT_NEAR(at("Canvas/Popup/Inner"), c.inner.x, c.inner.y, c.inner.w, c.inner.h);
        // In canvas units the layout is the same at every size.
        EXPECT_RECT_NEAR(w.component<RectLayout>("Canvas/Pause").rect(), c.w / c.scale - 210, 610,
                         200, 100);
    }
}

TEST(Layout, TheTransformsPositionMovesAnElementInCanvasUnits) {
    // Game code places markers by local position, y up, from where the layout puts them.
    test::UiWorld w;
    ASSERT_TRUE(
        w.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Marker", "transform": {"position": [100, 50, 0]}, "components": [{"type": "RectLayout",
           "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "size_delta": [20, 20]}]}]}]})"));
    w.step();
    EXPECT_RECT_NEAR(w.component<RectLayout>("Canvas/Marker").screen_rect(), 730, 300, 20, 20);
}

}  // namespace
}  // namespace vw
