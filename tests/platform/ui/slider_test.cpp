/*
 * Checks that a slider keeps its value in range and that its bar shows that value. The first test
 * calls set_value, which clamps at once; the second writes the field directly, where the clamp and
 * the new fill come with the next frame.
 */
#include "platform/ui/slider.hpp"

#include <gtest/gtest.h>

#include "platform/ui/rect_layout.hpp"
#include "ui_fixture.hpp"

namespace vw {
namespace {

TEST(Slider, TheValueStaysInItsRange) {
    struct Case {
        float min, max, set, value, normalized;
    };
    // The normalized value is the share of the range: 15 in 10 to 20 gives 0.5. With both ends at
    // 5 there is no width to divide by, and 0 is expected.
    const Case cases[] = {
        {0, 1, 0.25f, 0.25f, 0.25f}, {0, 1, 1.5f, 1, 1},     {0, 1, -2, 0, 0},
        {10, 20, 5, 10, 0},          {10, 20, 15, 15, 0.5f}, {5, 5, 7, 5, 0},  // no range: empty
    };
    test::UiWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Bar", "components": [{"type": "Slider"}]}]})"));
    auto& s = w.component<Slider>("Bar");
    for (const Case& c : cases) {
        // The limits go in before the value, because set_value clamps to the ones in force.
        s.min_value = c.min;
        s.max_value = c.max;
        s.set_value(c.set);
        EXPECT_FLOAT_EQ(s.value, c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(s.normalized(), c.normalized);
    }
}

TEST(Slider, OnScreenAWrittenValueClampsAndTheFillFollowsIt) {
    // The battery bar: a 400-unit bar whose fill is a child picture.
    test::UiWorld w;
    ASSERT_TRUE(
        w.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectLayout", "anchor_min": [0, 1], "anchor_max": [0, 1],
            "pivot": [0, 1], "size_delta": [400, 20]},
           {"type": "Slider", "fill_rect": {"ref": "Canvas/Bar/Fill"}}],
         "children": [{"name": "Fill", "components": [{"type": "RectLayout"}, {"type": "Image"}]}]},
        {"name": "Own", "components": [{"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [0, 0],
            "pivot": [0, 0], "size_delta": [100, 10]},
           {"type": "Slider", "value": 0.3, "direction": "right_to_left"}]}]}]})"))
        << w.errors().front();
    auto& bar = w.component<Slider>("Canvas/Bar");
    bar.value = 0.75f;
    w.step();
    // Three quarters of 400 units is 300, filled from the left.
    EXPECT_RECT_NEAR(w.component<RectLayout>("Canvas/Bar/Fill").screen_rect(), 0, 0, 300, 20);
    bar.value = 3;  // written directly, past the end
    w.step();
    EXPECT_FLOAT_EQ(bar.value, 1);
    EXPECT_RECT_NEAR(w.component<RectLayout>("Canvas/Bar/Fill").screen_rect(), 0, 0, 400, 20);

    // Without a fill picture the slider draws its bar: the background, then the fill from
    // the right.
    std::vector<UiRect> drawn = test::quads(w.drawn());
    // One quad is Bar's fill picture, since Bar draws nothing itself; the other two are Own's.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_RECT_NEAR(drawn[1], 0, 710, 100, 10);
    // 0.3 of 100 is 30 wide, and filling from the right puts its left edge at 100 - 30 = 70.
    EXPECT_RECT_NEAR(drawn[2], 70, 710, 30, 10);
}

}  // namespace
}  // namespace vw
